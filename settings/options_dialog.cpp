#include "settings/options_dialog.h"

void OpenOptionsDialog()
{
}
