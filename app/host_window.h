#pragma once
#include <windows.h>

// Registers "WC_Skyvane" and creates the hidden host window "Skyvane" that
// receives every message of the program.
HWND CreateHostWindow(HINSTANCE instance);
