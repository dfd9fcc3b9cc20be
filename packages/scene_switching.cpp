#include "packages/scene_switching.h"

#include <shlwapi.h>

#include "app/clean_exit.h"
#include "app/cover_check.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/host_window_proc.h"
#include "input/mouse.h"
#include "packages/scene_loading.h"
#include "render/camera_tour.h"
#include "render/graphics_device.h"

namespace {

const int ReloadAttempts = 18;
const DWORD ReloadRetryDelay = 800;

void ShowMissingWallpaperNotice()
{
    MessageBoxW(nullptr, L"Can't find wallpaper file", L"Notification", MB_ICONERROR);
}

// Full screen on the host window while the screen saver shows the scene,
// otherwise windowed on the root desktop window.
HWND DeviceWindow()
{
    return g_app.shell.ScreenSaverMode ? g_app.shell.HostWindow : g_app.shell.RootDesktopWindow;
}

void LoadOnNewDevice(const wchar_t* meshPath, HWND deviceWindow)
{
    CreateGraphicsDevice(deviceWindow);
    // Nothing may draw with a device that could not be made.
    if (g_app.graphics.Device != nullptr)
        LoadScene(meshPath);
}

// Copies first: the path may be the current wallpaper's own buffer.
void LoadInPlace(const wchar_t* meshPath)
{
    wchar_t path[128];
    lstrcpynW(path, meshPath, 128);
    ReleaseGraphics(false);
    LoadOnNewDevice(path, DeviceWindow());
    CancelTourMove();
}

void HandOverToResume(const wchar_t* meshPath)
{
    lstrcpynW(g_app.CurrentWallpaperPath, meshPath, 128);
    ResumeFromShutdown();
}

const wchar_t* WallpaperPathAt(int position)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_DATA;
    if (g_app.tray.TrayMenu == nullptr ||
        !GetMenuItemInfoW(g_app.tray.TrayMenu, static_cast<UINT>(IDM_WALLPAPER_FIRST - 1 + position), FALSE, &item))
        return nullptr;
    return reinterpret_cast<const wchar_t*>(item.dwItemData);
}

}  // namespace

int NextWallpaperPosition(int lastWpIn, int wallpaperCount)
{
    const unsigned next = static_cast<unsigned>(lastWpIn) + 1u;
    return next > static_cast<unsigned>(wallpaperCount) ? 1 : static_cast<int>(next);
}

bool AutoChangeDue(DWORD now, DWORD lastChange, int minutes)
{
    return now - lastChange > static_cast<DWORD>(minutes) * 60000u;
}

HRESULT SwitchToWallpaper(const wchar_t* meshPath)
{
    if (!PathFileExistsW(meshPath)) {
        ShowMissingWallpaperNotice();
        return E_FAIL;
    }
    if (g_app.desktop.ShutdownMode && !g_app.shell.ScreenSaverMode) {
        HandOverToResume(meshPath);
        return S_OK;
    }
    LoadInPlace(meshPath);
    return S_OK;
}

void ReloadScene()
{
    SwitchState& switching = g_app.switching;
    switching.ReloadInProgress = true;
    ReleaseGraphics(true);
    int attempt = 1;
    while (CreateGraphicsDevice(g_app.shell.RootDesktopWindow) != S_OK) {
        if (attempt == ReloadAttempts) {
            LeaveDesktopLayerStyle();
            // Shutdown mode keeps the exit from snapshotting a frame it
            // does not have and from touching the desktop any further.
            g_app.desktop.ShutdownMode = true;
            CleanExit();
            ExitProcess(0);
        }
        ReleaseGraphics(false);
        Sleep(ReloadRetryDelay);
        ++attempt;
    }
    LoadScene(g_app.CurrentWallpaperPath);
    InitMouse();
    switching.ReloadInProgress = false;
}

void EnterScreenSaverMode()
{
    ShellState& shell = g_app.shell;
    shell.ScreenSaverMode = true;
    GetCursorPos(&shell.ScreenSaverCursor);
    if (!g_app.desktop.ShutdownMode)
        ReleaseGraphics(true);
    else
        g_app.switching.LastAutoChange = g_app.frame.FrameClock - 1;
    HWND host = shell.HostWindow;
    SetWindowLongW(host, GWL_EXSTYLE, GetWindowLongW(host, GWL_EXSTYLE) | WS_EX_TOPMOST);
    SetWindowLongW(host, GWL_STYLE, GetWindowLongW(host, GWL_STYLE) | WS_VISIBLE);
    ShowWindow(host, SW_SHOW);
    LoadOnNewDevice(g_app.CurrentWallpaperPath, host);
    InitMouse();
    ShowCursor(FALSE);
}

void AutoChangeStep()
{
    const DWORD now = g_app.frame.FrameClock;
    SwitchState& switching = g_app.switching;
    AppSettings& settings = g_app.settings;
    if (!AutoChangeDue(now, switching.LastAutoChange, settings.AutoChangeW))
        return;
    settings.LastWpIn = NextWallpaperPosition(settings.LastWpIn, g_app.tray.WallpaperCount);
    const wchar_t* path = WallpaperPathAt(settings.LastWpIn);
    const bool shutdown = g_app.desktop.ShutdownMode;
    if (path != nullptr && lstrcmpiW(path, g_app.CurrentWallpaperPath) == 0 && !shutdown) {
        // Already showing: nothing to load.
    } else if (path == nullptr || !PathFileExistsW(path)) {
        ShowMissingWallpaperNotice();
    } else if (shutdown && !g_app.shell.ScreenSaverMode) {
        HandOverToResume(path);
    } else {
        LoadInPlace(path);
    }
    switching.LastAutoChange = now - 1;
}

void ResumeGraphicsAfterShutdown()
{
    LoadOnNewDevice(g_app.CurrentWallpaperPath, g_app.shell.RootDesktopWindow);
    InitMouse();
    g_app.desktop.SwitchInProgress = false;
    g_app.frame.DesktopCovered = false;
    g_app.frame.CoverCheckCount = 41;
    g_app.tour.TourReferenceTime = g_app.frame.FrameClock - 1;
    CoverCheck();
}
