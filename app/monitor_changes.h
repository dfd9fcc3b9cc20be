// Monitors added, removed, moved, turned or re-scaled while the program runs.
#pragma once
#include <windows.h>

// The monitors changed place or size: the scene goes onto a new device (the
// reload fits the window in the shell's tree to its parent again) and the
// views are laid out anew.
void DisplayChanged();

// The shell's windows may follow a change of monitors after the program
// heard of it: a Skyvane window that no longer fits them goes onto a new
// device fitted anew. Looked at on the cover check's cadence.
void FollowShellWindows();

// A monitor's scale changed: the views are laid out anew on the next frame.
void MonitorScaleChanged();

// A system setting changed: the wallpaper may be new; a new work area (a
// taskbar moved, a monitor's arrangement) lays the views out anew.
void SystemSettingChanged(WPARAM setting);
