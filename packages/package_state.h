// Switching between wallpapers: a reload in progress and the clock of the
// automatic change.
#pragma once
#include <windows.h>

struct SwitchState {
    bool ReloadInProgress = false;
    DWORD LastAutoChange = 0;
};
