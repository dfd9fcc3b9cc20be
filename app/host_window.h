#pragma once
#include <windows.h>

// Registers "WC_Skyvane" and creates the hidden host window "Skyvane" that
// receives every message of the program.
HWND CreateHostWindow(HINSTANCE instance);

// The host window's timers: the wait after a desktop switch, and the wait
// before a reload's next attempt. Nothing sleeps on the program's thread.
static const UINT_PTR DesktopSwitchTimer = 1;
static const UINT_PTR ReloadRetryTimer = 2;
