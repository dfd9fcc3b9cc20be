// The desktop layer, shutdown mode and the tray icon with its menu.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include "desktop/mouse_pass.h"

struct DesktopState {
    bool ShutdownMode = false;
    bool SwitchInProgress = false;
    bool DesktopLayerEntered = false;
    bool OwnWallpaperChange = false;
    DWORD SavedDesktopColour = 0;
    DWORD SeenDesktopColour = 0;
    FILETIME SeenWallpaperTime = {0, 0};
    wchar_t OldWallpaperPath[256] = {};
    LeftButtonState LeftButton;
};

struct TrayState {
    NOTIFYICONDATAW TrayIconData = {};
    HMENU TrayMenu = nullptr;
    HMENU WallpapersMenu = nullptr;
    int WallpaperCount = 0;
};
