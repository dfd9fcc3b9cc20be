/*
 * Tears the program down in a fixed order. ExitInProgress is set first. Then the session and
 * desktop-switch watches stop and the single-instance mutex is released. Settings are saved and
 * the desktop layer is left. The tray menu and icon are removed, the host window is destroyed and
 * the desktop repainted. Finally frame pacing ends and the guard's handle is closed. Each helper
 * sets the handle it released to null.
 */
#include "app/clean_exit.h"

#include <windows.h>
#include <wtsapi32.h>

#include "app/frame_loop.h"
#include "app/program_settings.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"

static void StopSessionWatch()
{
    ShellState& shell = g_app.shell;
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
    // Invalidates the root desktop window and all its children and repaints them before returning.
    RedrawWindow(g_app.desktop.RootDesktopWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CleanExit()
{
    g_app.shell.ExitInProgress = true;
    StopSessionWatch();
    ReleaseInstanceMutex();
    SaveProgramSettings();
    LeaveDesktopLayer();
    DestroyTrayMenu();
    RemoveTrayIcon();
    DestroyHostWindow();
    RedrawDesktop();
    EndFramePacing();
    LetGoOfGuard();
}

void ExitProgram()
{
    CleanExit();
    ExitProcess(0);
}
