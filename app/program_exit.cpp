#include "app/program_exit.h"

#include <windows.h>
#include <wtsapi32.h>

#include "app/frame_counts.h"
#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/program_settings.h"
#include "app/screen_watch.h"
#include "app/session_end_watch.h"
#include "app/skyvane_state.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "packages/failed_wallpapers.h"
#include "resources/program_messages.h"

static void StopSessionWatch()
{
    ShellState& shell = g_app.shell;
    StopScreenWatch();
    StopSessionEndWatch(shell);
    WTSUnRegisterSessionNotification(shell.HostWindow);
    if (shell.DesktopSwitchHookHandle != nullptr)
        UnhookWinEvent(shell.DesktopSwitchHookHandle);
    shell.DesktopSwitchHookHandle = nullptr;
}

static void ReleaseInstanceMutex()
{
    ShellState& shell = g_app.shell;
    if (shell.InstanceMutex != nullptr) {
        ReleaseMutex(shell.InstanceMutex);
        CloseHandle(shell.InstanceMutex);
    }
    shell.InstanceMutex = nullptr;
}

// The guard ends by itself with this process.
static void LetGoOfGuard()
{
    if (g_app.shell.GuardProcess != nullptr)
        CloseHandle(g_app.shell.GuardProcess);
    g_app.shell.GuardProcess = nullptr;
}

static void DestroyHostWindow()
{
    ShellState& shell = g_app.shell;
    if (shell.HostWindow != nullptr)
        DestroyWindow(shell.HostWindow);
    shell.HostWindow = nullptr;
}

static void RedrawDesktop()
{
    RedrawWindow(g_app.desktop.RootDesktopWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TellScreenSaverToQuit()
{
    HWND screenSaver = FindWindowW(ScreenSaverWindowClass, ScreenSaverWindowTitle);
    if (screenSaver != nullptr)
        SendMessageW(screenSaver, WM_SCREENSAVER, 0, 0);
}

void CleanExit()
{
    EnterExitMode();
    StopSessionWatch();
    ReleaseInstanceMutex();
    SaveProgramSettings();
    LeaveDesktopLayer();
    DestroyTrayMenu(g_app.tray);
    RemoveTrayIcon(g_app.tray);
    DestroyHostWindow();
    RedrawDesktop();
    EndFramePacing();
    CloseFrameCounts();
    LetGoOfGuard();
}

void AskToEnd()
{
    PostQuitMessage(0);
}

void ExitProgram()
{
    // The program's own end: whatever was loading did not end the run.
    EndWallpaperTrial(g_app.switching);
    // Before the windows exist there is nothing to give back.
    if (g_app.shell.HostWindow != nullptr)
        CleanExit();
    // Started only for the screen saver, the program's end is also the end
    // of the screen saver's run.
    if (g_app.shell.Mode == RunMode::ScreenSaver)
        TellScreenSaverToQuit();
    ExitProcess(0);
}
