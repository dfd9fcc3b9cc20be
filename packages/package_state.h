// Switching between wallpapers: the clock of the automatic change, and the
// attempts of a reload whose device could not be made yet.
#pragma once
#include <windows.h>

struct SwitchState {
    DWORD LastAutoChange = 0;
    int ReloadAttemptsMade = 0;  // 0: no reload waits for another attempt
};
