// The desktop layer and the tray icon with its menu.
#pragma once
#include <windows.h>

#include <string>
#include <shellapi.h>

#include "desktop/layer_kind.h"
#include "desktop/mouse_pass_state.h"

struct DesktopState {
    HWND ProgManWindow = nullptr;
    HWND RootDesktopWindow = nullptr;
    LayerKind Layer = LayerKind::Classic;
    // Skyvane's own window in the shell's tree, in the newer layers only.
    HWND WallpaperWindow = nullptr;
    // The desktop is Skyvane's: its look changed and the restore record
    // written. Giving it back, at exit or on switching off, clears it.
    bool DesktopTaken = false;
    // The shell restarted while the desktop was not taken (or before it was
    // up at all): its windows are looked up again when it is taken next.
    bool RefindProgMan = false;
    // The next wallpaper or colour notice is the echo of our own change.
    bool OwnWallpaperChange = false;
    DWORD SavedDesktopColour = 0;
    DWORD SeenDesktopColour = 0;
    FILETIME SeenWallpaperTime = {0, 0};
    std::wstring OldWallpaperPath;
    LeftButtonState LeftButton;
};

struct TrayState {
    HINSTANCE Instance = nullptr;
    NOTIFYICONDATAW TrayIconData = {};
    bool TrayIconShown = false;
    HMENU TrayMenu = nullptr;
    HMENU WallpapersMenu = nullptr;
    // The one bitmap every wallpaper item shows.
    HBITMAP WallpaperItemBitmap = nullptr;
    // What a click on the balloon shown last opens; "" for nothing.
    std::wstring BalloonOpens;
    // A balloon asked for before the icon was first added: shown with it.
    bool BalloonWaiting = false;
    std::wstring WaitingTitle, WaitingText;
};
