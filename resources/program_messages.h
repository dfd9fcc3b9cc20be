// The program's window classes, window messages and menu commands: what
// the main program, its menu and the screen saver say to each other.
#pragma once
#include <windows.h>

static const wchar_t HostWindowClass[] = L"WC_Skyvane";
static const wchar_t HostWindowTitle[] = L"Skyvane";
// Skyvane's own window in the shell's desktop tree, where newer shells let
// a wallpaper draw.
static const wchar_t WallpaperWindowClass[] = L"WC_SkyvaneWallpaper";
static const wchar_t SessionEndWatchClass[] = L"WC_SkyvaneSessionEnd";
static const wchar_t ScreenSaverWindowClass[] = L"WC_Driftglass";
static const wchar_t ScreenSaverWindowTitle[] = L"Driftglass";
// Held by the running program from its start to its end.
static const wchar_t InstanceMutexName[] = L"SkyvaneMEx";

enum : UINT {
    WM_TRAYNOTIFY = WM_USER + 1,
    WM_SCREENSAVER = WM_USER + 33,
    WM_ANOTHER_INSTANCE = WM_USER + 34,
    // Skyvane's wallpaper window was asked to paint: the scene is presented again.
    WM_WALLPAPER_REPAINT = WM_USER + 40,
};

enum : UINT {
    IDM_VISIT_SITE = 1000,
    IDM_SCREENSHOT = 1001,
    IDM_OPTIONS = 1002,
    IDM_WALLPAPERS = 1003,
    IDM_SHUTDOWN = 1004,
    IDM_EXIT = 1005,
    IDM_FIRST_START_DONE = 1007,
    IDM_OPEN_FOLDER = 1008,
    IDM_WALLPAPER_FIRST = 1011,
    IDM_WALLPAPER_LAST = 2033,
};
