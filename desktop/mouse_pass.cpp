#include "desktop/mouse_pass.h"

void DesktopMousePass()
{
}
