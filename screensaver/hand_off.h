#pragma once
#include <windows.h>

#include <string>

// The full-screen screen saver: hands the screen to Skyvane, found running
// or started from `installFolder` with "/s", and returns once Skyvane says
// the user has moved or its process has ended.
void RunFullScreen(HINSTANCE instance, const std::wstring& installFolder);
