// Switching between wallpapers: the clock of the automatic change, the
// attempts of a reload whose device could not be made yet, and whether the
// wallpaper last loaded has shown a frame yet.
#pragma once
#include <string>
#include <windows.h>

struct SwitchState {
    DWORD LastAutoChange = 0;
    int ReloadAttemptsMade = 0;  // 0: no reload waits for another attempt
    bool WallpaperOnTrial = false;
    std::wstring TrialPath;  // the wallpaper on trial
};
