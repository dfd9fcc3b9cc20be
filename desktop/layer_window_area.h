// Where Skyvane's own window goes inside its parent in the shell's tree.
#pragma once
#include <windows.h>

#include "settings/app_settings.h"

// The part of the parent's client area the window covers: all of it, where
// the views lay the scene out per monitor or across them; in "primary" only
// the primary monitor's part (`primary` in the parent's client
// coordinates), so the other monitors keep the user's own wallpaper. A
// parent that does not reach the primary keeps the whole area.
RECT LayerWindowArea(const RECT& parentClient, const RECT& primary, MonitorLayoutSetting layout);
