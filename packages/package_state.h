// Switching between wallpapers: the clock of the automatic change.
#pragma once
#include <windows.h>

struct SwitchState {
    DWORD LastAutoChange = 0;
};
