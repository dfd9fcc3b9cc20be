#include "app/mode_changes.h"

#include "app/clean_exit.h"
#include "app/cover_check.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "packages/scene_switching.h"
#include "resources/program_messages.h"

// The cover check after a resume runs at once, counting from a clean slate.
static const DWORD CoverChecksBeforeResumeCheck = 41;

void ResumeLiveWallpaper()
{
    ResumeFromShutdown();
    g_app.frame.DesktopCovered = false;
    g_app.frame.CoverCheckCount = CoverChecksBeforeResumeCheck;
    CoverCheck();
}

void ShutdownToggle()
{
    if (g_app.desktop.SwitchInProgress)
        return;
    if (g_app.desktop.ShutdownMode)
        ResumeLiveWallpaper();
    else
        EnterShutdownMode();
}

static void ActOnSwitch(SwitchOutcome outcome)
{
    if (outcome == SwitchOutcome::ResumeNeeded)
        ResumeLiveWallpaper();
}

void PickWallpaper(UINT id)
{
    const wchar_t* path = WallpaperItemPath(id);
    if (path != nullptr && (lstrcmpiW(path, g_app.CurrentWallpaperPath) != 0 || g_app.desktop.ShutdownMode)) {
        WallpaperParts parts = ProgramWallpaper();
        ActOnSwitch(SwitchToWallpaper(parts, ProgramDisplay(), path));
    }
    g_app.settings.LastWpIn = static_cast<int>(id) - (IDM_WALLPAPER_FIRST - 1);
}

void AutoChangeWallpaper()
{
    WallpaperParts parts = ProgramWallpaper();
    ActOnSwitch(AutoChangeStep(parts, ProgramDisplay(), ProgramWallpaperList()));
}

void ReloadSceneOrExit()
{
    FitLayerWindow();
    WallpaperParts parts = ProgramWallpaper();
    if (ReloadScene(parts, ProgramDisplay()))
        return;
    AbandonDesktopLayer();
    ExitProgram();
}

void ShellRestarted()
{
    RestoreTrayIcon();
    if (FindDesktopLayerAgain())
        ReloadSceneOrExit();
}

void EnterScreenSaver()
{
    ShellState& shell = g_app.shell;
    shell.ScreenSaverMode = true;
    GetCursorPos(&shell.ScreenSaverCursor);
    WallpaperParts parts = ProgramWallpaper();
    EnterScreenSaverMode(parts, ProgramDisplay());
}

void RequestScreenSaver()
{
    ShellState& shell = g_app.shell;
    if (shell.StartupInProgress) {
        shell.ScreenSaverRequested = true;
        return;
    }
    if (!shell.ScreenSaverMode)
        EnterScreenSaver();
}

void EndStartup()
{
    ShellState& shell = g_app.shell;
    shell.StartupInProgress = false;
    if (!shell.ScreenSaverRequested)
        return;
    shell.ScreenSaverRequested = false;
    RequestScreenSaver();
}

static void TellScreenSaverToQuit()
{
    HWND screenSaver = FindWindowW(ScreenSaverWindowClass, ScreenSaverWindowTitle);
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
    shell.LeavingScreenSaver = true;
    ShowCursor(TRUE);
    if (shell.StartedForScreenSaver) {
        CleanExit();
        TellScreenSaverToQuit();
        ExitProcess(0);
    }
    if (g_app.desktop.ShutdownMode)
        EnterShutdownMode();
    else
        ReloadSceneOrExit();
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
    HWND host = shell.HostWindow;
    SetWindowLongW(host, GWL_EXSTYLE, GetWindowLongW(host, GWL_EXSTYLE) & ~WS_EX_TOPMOST);
    ShowWindow(host, SW_HIDE);
    TellScreenSaverToQuit();
    shell.ScreenSaverMode = false;
    shell.LeavingScreenSaver = false;
}
