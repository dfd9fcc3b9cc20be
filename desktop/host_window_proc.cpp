/*
 * Dispatches every message the hidden host window receives: tray icon clicks, tray menu commands,
 * session, power, display and setting notices, and input while the screen-saver mode shows the
 * host window. Each handler reads and changes the shared g_app state, and most first check
 * SwitchInProgress, ShutdownMode or ScreenSaverMode, so a notice that arrives mid-switch or in the
 * wrong mode does nothing. The shell's restart notice is handled before the switch and only
 * restores the tray icon. Leaving the screen-saver mode either ends the process, when it was
 * started for the screen saver, or puts the earlier mode back.
 */
#include "desktop/host_window_proc.h"

#include <cmath>
#include <windows.h>
#include <wtsapi32.h>

#include "app/clean_exit.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/snapshot.h"
#include "desktop/tray_icon.h"
#include "packages/scene_switching.h"
#include "settings/options_dialog.h"

// Runs once during static initialisation; RegisterWindowMessageW gives 0 on failure, which the
// window procedure checks before comparing.
static const UINT TaskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

// Cleans up, then ends the process; it never returns, so the cases that call it need no return
// after it.
[[noreturn]] static void ExitNow()
{
    CleanExit();
    ExitProcess(0);
}

// Ignored while a switch is running; otherwise flips between shutdown mode and the running scene.
static void ShutdownToggle()
{
    if (g_app.desktop.SwitchInProgress)
        return;
    if (g_app.desktop.ShutdownMode)
        ResumeFromShutdown();
    else
        EnterShutdownMode();
}

static void ShowTrayMenu()
{
    POINT cursor;
    GetCursorPos(&cursor);
    // The host must be the foreground window before TrackPopupMenuEx, or the menu stays open when
    // the user clicks elsewhere. Without TPM_RETURNCMD the chosen item arrives at the host as
    // WM_COMMAND and goes to OnCommand.
    SetForegroundWindow(g_app.shell.HostWindow);
    TrackPopupMenuEx(g_app.tray.TrayMenu, TPM_CENTERALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y,
                     g_app.shell.HostWindow, nullptr);
}

// The FrameClock value the given minutes back. DWORD subtraction wraps modulo 2^32: with
// FrameClock 50000 and 2.0 minutes (120000 ms) the result is 4294897296, and FrameClock minus it
// gives 120000 again.
static DWORD MinutesAgo(float minutes)
{
    const double ms = static_cast<double>(minutes) * 60000.0;
    return g_app.frame.FrameClock - static_cast<DWORD>(static_cast<long long>(ms));
}

static void StartCameraChangeNow()
{
    CameraTour& tour = g_app.tour;
    AppSettings& settings = g_app.settings;
    // A tour already moving is left alone. With camera changes on, the reference time is backdated
    // by a full interval; with them off, the interval becomes one minute, a single step is
    // requested and the time is backdated by that minute.
    if (tour.TourMoving)
        return;
    if (settings.ChangeCamPos) {
        tour.TourReferenceTime = MinutesAgo(settings.ChangeCamInterval);
        return;
    }
    settings.ChangeCamInterval = 1.0f;
    tour.StepRequest = true;
    tour.TourReferenceTime = MinutesAgo(1.0f);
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
    // Acts only while the first-start tour is pending and no switch or shutdown is under way; it
    // clears the flag, sets a two-minute interval and the move and caption times in milliseconds,
    // then shuts the scene down.
    if (g_app.desktop.SwitchInProgress || g_app.desktop.ShutdownMode || !g_app.settings.FirstStartTour)
        return;
    g_app.settings.FirstStartTour = false;
    g_app.settings.ChangeCamInterval = 2.0f;
    g_app.tour.MoveDuration = 30000;
    g_app.tour.CaptionDuration = 23000;
    EnterShutdownMode();
}

static ULONG_PTR MenuItemData(HMENU menu, UINT id)
{
    // Reads the application value stored on a menu item by command id; the wallpaper items and the
    // open-folder item hold a wide-string pointer there. If the lookup fails dwItemData stays 0,
    // so callers see nullptr.
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_DATA;
    GetMenuItemInfoW(menu, id, FALSE, &item);
    return item.dwItemData;
}

static void OpenWallpapersFolder()
{
    const wchar_t* folder = reinterpret_cast<const wchar_t*>(MenuItemData(g_app.tray.WallpapersMenu, IDM_OPEN_FOLDER));
    if (folder != nullptr)
        ShellExecuteW(nullptr, L"open", folder, nullptr, nullptr, SW_SHOWNORMAL);
}

static void PickWallpaper(UINT id)
{
    const wchar_t* path = reinterpret_cast<const wchar_t*>(MenuItemData(g_app.tray.TrayMenu, id));
    // A wallpaper equal to the current one, compared without case, is switched to only in shutdown
    // mode, where choosing it brings the scene back.
    if (path != nullptr && (lstrcmpiW(path, g_app.CurrentWallpaperPath) != 0 || g_app.desktop.ShutdownMode))
        SwitchToWallpaper(path);
    // Stores the item's 1-based position, even when no switch happened: IDM_WALLPAPER_FIRST gives
    // 1, IDM_WALLPAPER_FIRST + 2 gives 3.
    g_app.settings.LastWpIn = static_cast<int>(id) - (IDM_WALLPAPER_FIRST - 1);
}

static void OnCommand(WPARAM wParam)
{
    // The wallpaper ids form a range, tested first because a range cannot be a case label.
    if (wParam >= IDM_WALLPAPER_FIRST && wParam <= IDM_WALLPAPER_LAST) {
        PickWallpaper(static_cast<UINT>(wParam));
        return;
    }
    switch (wParam) {
    case IDM_VISIT_SITE: OpenProductSite(); break;
    case IDM_SCREENSHOT: TakeScreenshot(); break;
    case IDM_OPTIONS: OpenOptionsDialog(); break;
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
    // Only a move of more than 3 pixels along either axis from the saved ScreenSaverCursor ends
    // the mode; a move of exactly 3 does not.
    if (std::abs(cursor.x - saved.x) > 3 || std::abs(cursor.y - saved.y) > 3)
        LeaveScreenSaverMode();
}

static void OnSessionChange(WPARAM wParam)
{
    // Locking the session or disconnecting the console shuts the scene down, unless it already is.
    if ((wParam == WTS_SESSION_LOCK || wParam == WTS_CONSOLE_DISCONNECT) && !g_app.desktop.ShutdownMode)
        EnterShutdownMode();
}

static LRESULT OnPowerBroadcast()
{
    // During exit a power notice is answered TRUE; otherwise every power notice ends the process
    // at once.
    if (g_app.shell.ExitInProgress)
        return TRUE;
    ExitNow();
}

static void OnSettingChange()
{
    // Setting notices caused by a switch or arriving in shutdown mode are not checked against the
    // wallpaper.
    if (!g_app.desktop.ShutdownMode && !g_app.desktop.SwitchInProgress)
        WallpaperGuard();
}

static void OnDisplayChange()
{
    // A display change reloads the scene only while it runs normally, not during a switch,
    // shutdown or screen-saver mode.
    if (!g_app.desktop.ShutdownMode && !g_app.desktop.SwitchInProgress && !g_app.shell.ScreenSaverMode)
        ReloadScene();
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

static void OnScreenSaverRequest()
{
    if (!g_app.shell.ScreenSaverMode)
        EnterScreenSaverMode();
}

static void OnAnotherInstance()
{
    if (!g_app.desktop.SwitchInProgress && g_app.desktop.ShutdownMode)
        ResumeFromShutdown();
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registered at run time, so it cannot be a case label.
    if (message == TaskbarCreatedMessage && TaskbarCreatedMessage != 0) {
        RestoreTrayIcon();
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    // WM_CLOSE and both session-end messages reach ExitNow, which does not return, so no return or
    // break follows.
    case WM_ENDSESSION: ExitNow();
    case WM_SETTINGCHANGE: OnSettingChange(); return 0;
    case WM_DISPLAYCHANGE: OnDisplayChange(); return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: OnScreenSaverInput(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(); return 0;
    case WM_POWERBROADCAST: return OnPowerBroadcast();
    case WM_WTSSESSION_CHANGE: OnSessionChange(wParam); return 0;
    case WM_TRAYNOTIFY: OnTrayNotify(lParam); return 0;
    case WM_SCREENSAVER: OnScreenSaverRequest(); return 0;
    case WM_ANOTHER_INSTANCE: OnAnotherInstance(); return 0;
    case WM_COMMAND: OnCommand(wParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

static void TellScreenSaverToQuit()
{
    HWND screenSaver = FindWindowW(ScreenSaverWindowClass, ScreenSaverWindowTitle);
    // SendMessageW waits until the screen saver's window has handled the notice.
    if (screenSaver != nullptr)
        SendMessageW(screenSaver, WM_SCREENSAVER, 0, 0);
}

void LeaveScreenSaverMode()
{
    // The reload and the notice to the screen saver let sent messages in:
    // a further mouse move must not leave the mode a second time.
    ShellState& shell = g_app.shell;
    if (shell.LeavingScreenSaver)
        return;
    // Set before anything that can dispatch sent messages and cleared only at the end.
    shell.LeavingScreenSaver = true;
    ShowCursor(TRUE);
    // Started by the screen saver: clean up, tell the saver to close, and end the process here.
    if (shell.StartedForScreenSaver) {
        CleanExit();
        TellScreenSaverToQuit();
        ExitProcess(0);
    }
    // Otherwise the mode from before the screen saver comes back: shutdown mode is entered again,
    // or the scene reloaded.
    if (g_app.desktop.ShutdownMode)
        EnterShutdownMode();
    else
        ReloadScene();
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
    HWND host = shell.HostWindow;
    // Drops the topmost style and hides the host, so it no longer covers the desktop.
    SetWindowLongW(host, GWL_EXSTYLE, GetWindowLongW(host, GWL_EXSTYLE) & ~WS_EX_TOPMOST);
    ShowWindow(host, SW_HIDE);
    TellScreenSaverToQuit();
    shell.ScreenSaverMode = false;
    shell.LeavingScreenSaver = false;
}

const wchar_t* ProductSiteAddress(const wchar_t* language)
{
    static const struct {
        const wchar_t* Code;
        const wchar_t* Address;
    } pages[] = {
        {L"EN", L"http://skyvane.app/"},          {L"FR", L"http://skyvane.app/?fra.html"},
        {L"DE", L"http://skyvane.app/?deu.html"}, {L"ES", L"http://skyvane.app/?spa.html"},
        {L"PT", L"http://skyvane.app/?por.html"}, {L"RU", L"http://skyvane.app/?rus.html"},
        {L"CN", L"http://skyvane.app/?zho.html"}, {L"IN", L"http://skyvane.app/?ind.html"},
        {L"JP", L"http://skyvane.app/?jpn.html"},
    };
    // Codes match without case; an unknown code gives nullptr, and OpenProductSite then opens
    // nothing.
    for (const auto& page : pages)
        if (lstrcmpiW(language, page.Code) == 0)
            return page.Address;
    return nullptr;
}

void OpenProductSite()
{
    const wchar_t* address = ProductSiteAddress(g_app.settings.Language);
    if (address != nullptr)
        ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}
