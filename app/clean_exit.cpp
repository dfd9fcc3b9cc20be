#include "app/clean_exit.h"

#include <windows.h>
#include <wtsapi32.h>

#include "app/frame_loop.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/snapshot.h"
#include "packages/scene_loading.h"
#include "settings/settings_store.h"

void CleanExit()
{
    ShellState& shell = g_app.shell;
    shell.ExitInProgress = true;

    WTSUnRegisterSessionNotification(shell.HostWindow);
    if (shell.DesktopSwitchHookHandle != nullptr)
        UnhookWinEvent(shell.DesktopSwitchHookHandle);
    shell.DesktopSwitchHookHandle = nullptr;

    if (shell.InstanceMutex != nullptr) {
        ReleaseMutex(shell.InstanceMutex);
        CloseHandle(shell.InstanceMutex);
    }
    shell.InstanceMutex = nullptr;

    SaveSettings();

    if (!g_app.desktop.ShutdownMode && g_app.desktop.DesktopLayerEntered) {
        SaveSnapshotWallpaper();
        LeaveDesktopLayerStyle();
        ReleaseGraphics(true);
        Shell_NotifyIconW(NIM_DELETE, &g_app.tray.TrayIconData);
        RestoreDesktopColour();
    }

    if (g_app.tray.TrayMenu != nullptr)
        DestroyMenu(g_app.tray.TrayMenu);
    g_app.tray.TrayMenu = nullptr;
    // Deleting an icon that is already gone is harmless.
    Shell_NotifyIconW(NIM_DELETE, &g_app.tray.TrayIconData);
    if (shell.HostWindow != nullptr)
        DestroyWindow(shell.HostWindow);
    shell.HostWindow = nullptr;

    RedrawWindow(shell.RootDesktopWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EndFramePacing();
}
