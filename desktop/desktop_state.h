// The desktop layer, shutdown mode and the tray icon with its menu.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include "desktop/layer_kind.h"
#include "desktop/mouse_pass.h"

struct DesktopState {
    HWND ProgManWindow = nullptr;
    HWND RootDesktopWindow = nullptr;
    LayerKind Layer = LayerKind::Classic;
    // Skyvane's own window in the shell's tree, in the newer layers only.
    HWND WallpaperWindow = nullptr;
    // After a start in shutdown mode the shell may not have been up yet.
    bool RefindProgMan = false;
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
    bool TrayIconShown = false;
    HMENU TrayMenu = nullptr;
    HMENU WallpapersMenu = nullptr;
    int WallpaperCount = 0;
    // The one bitmap every wallpaper item shows, and the folder "Open
    // folder" opens (its item data).
    HBITMAP WallpaperItemBitmap = nullptr;
    wchar_t WallpapersFolder[128] = {};
};
