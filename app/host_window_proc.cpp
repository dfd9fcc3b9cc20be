#include "app/host_window_proc.h"

#include <cmath>
#include <windows.h>
#include <wtsapi32.h>

#include "app/clean_exit.h"
#include "app/mode_changes.h"
#include "app/program_options.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/snapshot.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "render/camera_tour.h"
#include "settings/settings_store.h"

static const UINT TaskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

static void StartCameraChangeNow()
{
    CameraTour& tour = g_app.tour;
    AppSettings& settings = g_app.settings;
    if (tour.TourMoving)
        return;
    // With the tour off, one move is made after a one-minute interval.
    if (!settings.ChangeCamPos)
        settings.ChangeCamInterval = 1.0f;
    MakeCameraChangeDue(tour, settings.ChangeCamInterval, g_app.frame.FrameClock, !settings.ChangeCamPos);
}

static void OpenBalloonFolder()
{
    ShellExecuteW(nullptr, L"open", g_app.tray.TrayIconData.szInfo, nullptr, nullptr, SW_SHOWNORMAL);
}

static void OnTrayNotify(LPARAM lParam)
{
    switch (lParam) {
    case WM_LBUTTONDBLCLK: ShutdownToggle(); break;
    case WM_RBUTTONUP: ShowTrayMenu(); break;
    case WM_MBUTTONUP: StartCameraChangeNow(); break;
    case NIN_BALLOONUSERCLICK: OpenBalloonFolder(); break;
    default: break;
    }
}

static void FinishFirstStartTour()
{
    if (g_app.desktop.SwitchInProgress || g_app.desktop.ShutdownMode || !g_app.settings.FirstStartTour)
        return;
    FinishFirstStart(g_app.settings);
    EndFirstStartTour(g_app.tour);
    EnterShutdownMode();
}

static void OnCommand(WPARAM wParam)
{
    if (wParam >= IDM_WALLPAPER_FIRST && wParam <= IDM_WALLPAPER_LAST) {
        PickWallpaper(static_cast<UINT>(wParam));
        return;
    }
    switch (wParam) {
    case IDM_VISIT_SITE: OpenProductSite(); break;
    case IDM_SCREENSHOT: TakeScreenshot(); break;
    case IDM_OPTIONS: OpenProgramOptions(); break;
    case IDM_SHUTDOWN: ShutdownToggle(); break;
    case IDM_EXIT: PostQuitMessage(0); break;
    case IDM_FIRST_START_DONE: FinishFirstStartTour(); break;
    case IDM_OPEN_FOLDER: OpenWallpapersFolder(); break;
    default: break;
    }
}

static void OnMouseMoveInScreenSaver()
{
    POINT cursor;
    GetCursorPos(&cursor);
    const POINT saved = g_app.shell.ScreenSaverCursor;
    if (std::abs(cursor.x - saved.x) > 3 || std::abs(cursor.y - saved.y) > 3)
        LeaveScreenSaverMode();
}

static void OnSessionChange(WPARAM wParam)
{
    if ((wParam == WTS_SESSION_LOCK || wParam == WTS_CONSOLE_DISCONNECT) && !g_app.desktop.ShutdownMode)
        EnterShutdownMode();
}

// Only a suspend ends the program. A laptop also sends these notices when
// its charger is plugged in or out and when its battery level steps; ending
// then would make the wallpaper vanish at random.
static LRESULT OnPowerBroadcast(WPARAM event)
{
    if (g_app.shell.ExitInProgress || event != PBT_APMSUSPEND)
        return TRUE;
    ExitProgram();
}

static void OnSettingChange()
{
    if (!g_app.desktop.ShutdownMode && !g_app.desktop.SwitchInProgress)
        WallpaperGuard();
}

static void OnDisplayChange()
{
    if (!g_app.desktop.ShutdownMode && !g_app.desktop.SwitchInProgress && !g_app.shell.ScreenSaverMode)
        ReloadSceneOrExit();
}

static void OnScreenSaverInput()
{
    if (g_app.shell.ScreenSaverMode)
        LeaveScreenSaverMode();
}

static void OnMouseMove()
{
    if (g_app.shell.ScreenSaverMode)
        OnMouseMoveInScreenSaver();
}

static void OnAnotherInstance()
{
    if (!g_app.desktop.SwitchInProgress && g_app.desktop.ShutdownMode)
        ResumeLiveWallpaper();
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registered at run time, so it cannot be a case label.
    if (message == TaskbarCreatedMessage && TaskbarCreatedMessage != 0) {
        ShellRestarted();
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION: ExitProgram();
    case WM_SETTINGCHANGE: OnSettingChange(); return 0;
    case WM_DISPLAYCHANGE: OnDisplayChange(); return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: OnScreenSaverInput(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(); return 0;
    case WM_POWERBROADCAST: return OnPowerBroadcast(wParam);
    case WM_WTSSESSION_CHANGE: OnSessionChange(wParam); return 0;
    case WM_TRAYNOTIFY: OnTrayNotify(lParam); return 0;
    case WM_SCREENSAVER: RequestScreenSaver(); return 0;
    case WM_ANOTHER_INSTANCE: OnAnotherInstance(); return 0;
    case WM_COMMAND: OnCommand(wParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
