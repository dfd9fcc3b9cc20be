#include "app/host_window_proc.h"

#include <cmath>
#include <windows.h>
#include <wtsapi32.h>

#include "app/command_answers.h"
#include "app/cover_check.h"
#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/monitor_changes.h"
#include "app/program_exit.h"
#include "app/program_menu.h"
#include "app/program_options.h"
#include "app/skyvane_state.h"
#include "desktop/snapshot.h"
#include "desktop/tray_menu.h"

static const UINT TaskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

static void OpenBalloonFolder()
{
    if (!g_app.tray.BalloonOpens.empty())
        ShellExecuteW(nullptr, L"open", g_app.tray.BalloonOpens.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

static void OnTrayNotify(LPARAM lParam)
{
    switch (lParam) {
    case WM_LBUTTONDBLCLK: ChangeMode(ModeEvent::Toggle); break;
    case WM_RBUTTONUP: ShowTrayMenu(g_app.tray, g_app.shell.HostWindow); break;
    case WM_MBUTTONUP: StartCameraChangeNow(); break;
    case NIN_BALLOONUSERCLICK: OpenBalloonFolder(); break;
    default: break;
    }
}

static void OnCommand(WPARAM wParam)
{
    const int wallpaper = WallpaperPositionOfCommand(wParam);
    if (wallpaper != 0) {
        PickWallpaper(wallpaper);
        return;
    }
    switch (wParam) {
    case IDM_VISIT_SITE: OpenProductSite(g_app.settings.Language); break;
    case IDM_SCREENSHOT: TakeScreenshotOfPicture(); break;
    case IDM_OPTIONS: OpenProgramOptions(); break;
    case IDM_SHUTDOWN: ChangeMode(ModeEvent::Toggle); break;
    case IDM_EXIT: ChangeMode(ModeEvent::ExitAsked); break;
    case IDM_FIRST_START_DONE: FinishFirstStartTour(); break;
    case IDM_OPEN_FOLDER: OpenWallpapersFolder(g_app.catalog); break;
    default: break;
    }
}

static void OnSessionChange(WPARAM wParam)
{
    switch (wParam) {
    case WTS_SESSION_LOCK:
    case WTS_CONSOLE_DISCONNECT: ChangeMode(ModeEvent::SwitchOff); break;
    // The session shown on another computer, or back: a rest may begin or end.
    case WTS_REMOTE_CONNECT:
    case WTS_REMOTE_DISCONNECT:
    case WTS_CONSOLE_CONNECT:
    case WTS_SESSION_REMOTE_CONTROL: CheckCoverNow(); break;
    default: break;
    }
}

// The session goes away as soon as this returns: the end cannot wait for
// the message loop.
static LRESULT EndNow()
{
    ExitProgram();
}

// A suspend switches the wallpaper off, and waking switches it on again
// when it ran before. A laptop also sends these notices when its charger
// is plugged in or out and when its battery level steps; they, and the
// energy saver's notice, may begin or end a rest.
static LRESULT OnPowerBroadcast(WPARAM event)
{
    switch (event) {
    case PBT_APMSUSPEND: ChangeMode(ModeEvent::Suspend); return TRUE;
    case PBT_APMRESUMEAUTOMATIC:
    case PBT_APMRESUMESUSPEND: ChangeMode(ModeEvent::Woke); return TRUE;
    case PBT_APMPOWERSTATUSCHANGE:
    case PBT_POWERSETTINGCHANGE: CheckCoverNow(); return TRUE;
    default: return TRUE;
    }
}

static void OnTimer(WPARAM timer)
{
    if (timer == DesktopSwitchTimer)
        ChangeMode(DesktopSwitchSettled());
    else if (timer == ReloadRetryTimer)
        RetryReload();
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registered at run time, so it cannot be a case label.
    if (message == TaskbarCreatedMessage && TaskbarCreatedMessage != 0) {
        ShellRestarted();
        return 0;
    }
    switch (message) {
    case WM_CLOSE: ChangeMode(ModeEvent::ExitAsked); return 0;
    case WM_QUERYENDSESSION: return EndNow();
    case WM_ENDSESSION: return EndNow();
    case WM_SETTINGCHANGE: ChangeMode(SystemSettingChanged(wParam)); return 0;
    case WM_DISPLAYCHANGE: ChangeMode(DisplayChanged()); return 0;
    case WM_DPICHANGED: MonitorScaleChanged(); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: ChangeMode(ModeEvent::ScreenSaverLeft); return 0;
    case WM_MOUSEMOVE: ChangeMode(CursorLeftScreenSaverNow()); return 0;
    case WM_POWERBROADCAST: return OnPowerBroadcast(wParam);
    case WM_WTSSESSION_CHANGE: OnSessionChange(wParam); return 0;
    case WM_TRAYNOTIFY: OnTrayNotify(lParam); return 0;
    case WM_SCREENSAVER: ChangeMode(ModeEvent::ScreenSaverAsked); return 0;
    case WM_ANOTHER_INSTANCE: ChangeMode(ModeEvent::SwitchOn); return 0;
    case WM_COPYDATA:
        return AnswerCommandMessage(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_WALLPAPER_REPAINT: AskForRepaint(); return 0;
    case WM_COMMAND: OnCommand(wParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
