#include "settings/language.h"

void ApplyLanguage()
{
}
