// Switching between wallpapers: the clock of the automatic change, the
// attempts of a reload whose device could not be made yet, and whether the
// wallpaper last loaded has shown a frame yet.
#pragma once
#include <string>
#include <windows.h>

// Why a wallpaper could not be shown.
enum class WallpaperFailure { None, Missing, Unloadable };

struct SwitchState {
    DWORD LastAutoChange = 0;
    int ReloadAttemptsMade = 0;  // 0: no reload waits for another attempt
    bool WallpaperOnTrial = false;
    std::wstring TrialPath;  // the wallpaper on trial
    // A switch of wallpaper is being carried out: loading lets sent
    // messages in, and a command that comes meanwhile is told it is busy.
    bool SwitchUnderWay = false;
    // A command's switch: the sender waits, so a failure is kept here for
    // its answer instead of shown in a box.
    bool NoticesHeld = false;
    WallpaperFailure HeldFailure = WallpaperFailure::None;
};
