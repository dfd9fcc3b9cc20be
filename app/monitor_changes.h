// Monitors added, removed, moved, turned or re-scaled while the program runs.
#pragma once
#include <windows.h>

#include "app/program_mode.h"

// The monitors changed place or size: the views are laid out anew, and
// the scene goes onto a new device (DisplayChanged: the reload fits the
// window in the shell's tree to its parent again).
ModeEvent DisplayChanged();

// The shell's windows may follow a change of monitors after the program
// heard of it: a Skyvane window that no longer fits them means the same as
// a display change (DisplayChanged), else None. Looked at on the cover
// check's cadence.
ModeEvent FollowShellWindows();

// A monitor's scale changed: the views are laid out anew on the next frame.
void MonitorScaleChanged();

// A system setting changed: the wallpaper may be new (WallpaperChanged); a
// new work area (a taskbar moved, a monitor's arrangement) lays the views
// out anew.
ModeEvent SystemSettingChanged(WPARAM setting);
