#include "desktop/tray_icon.h"

#include "app/skyvane_state.h"
#include "resources/program_messages.h"
#include "resources/resource_ids.h"
#include "resources/version.h"

static const UINT TrayIconId = 34;
static const wchar_t TrayTip[] = L"Skyvane v." SKYVANE_VERSION_SHORT_W;

void AddTrayIcon()
{
    NOTIFYICONDATAW& icon = g_app.tray.TrayIconData;
    icon = NOTIFYICONDATAW{};
    icon.cbSize = NOTIFYICONDATAW_V3_SIZE;
    icon.hWnd = g_app.shell.HostWindow;
    icon.uID = TrayIconId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_TRAYNOTIFY;
    const int resource = g_app.desktop.ShutdownMode ? IDI_SHUTDOWN : IDI_RUNNING;
    icon.hIcon = LoadIconW(g_app.shell.Instance, MAKEINTRESOURCEW(resource));
    lstrcpynW(icon.szTip, TrayTip, 128);
    Shell_NotifyIconW(NIM_ADD, &icon);
    g_app.tray.TrayIconShown = true;
}

void SetTrayIcon(int iconResource)
{
    NOTIFYICONDATAW& icon = g_app.tray.TrayIconData;
    icon.hIcon = LoadIconW(g_app.shell.Instance, MAKEINTRESOURCEW(iconResource));
    Shell_NotifyIconW(NIM_MODIFY, &icon);
}

void RestoreTrayIcon()
{
    Shell_NotifyIconW(NIM_ADD, &g_app.tray.TrayIconData);
    g_app.tray.TrayIconShown = true;
}

void RemoveTrayIcon()
{
    if (!g_app.tray.TrayIconShown)
        return;
    Shell_NotifyIconW(NIM_DELETE, &g_app.tray.TrayIconData);
    g_app.tray.TrayIconShown = false;
}
