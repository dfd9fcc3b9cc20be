// The parts of the program's state that loading and switching wallpapers
// work on, handed down by reference, and the program's situation they
// depend on.
#pragma once
#include <windows.h>

#include <string>

#include "input/mouse_state.h"
#include "packages/package_state.h"
#include "render/render_parts.h"

struct WallpaperParts {
    RenderParts render;
    MouseInput& input;
    SwitchState& switching;
    std::wstring& CurrentWallpaperPath;
};

struct DisplayState {
    HINSTANCE Instance;
    HWND HostWindow;
    HWND DesktopWindow;  // the window the desktop layer draws on
    bool ShutdownMode;
    bool ScreenSaverMode;
    DWORD FrameClock;
};
