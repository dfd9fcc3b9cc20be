/*
 * Keeps the notification-area icon and its balloons in the TrayState that every call is passed.
 * AddTrayIcon fills the stored NOTIFYICONDATAW, and the other calls reuse it. A zero cbSize marks
 * an icon never added: balloons asked for before then are held in the state, and the add shows
 * them. TrayIconShown records whether the shell has the icon now, so RemoveTrayIcon deletes it at
 * most once.
 */
#include "desktop/tray_icon.h"

#include <cwchar>

#include "resources/program_messages.h"
#include "resources/resource_ids.h"
#include "resources/version.h"

static const UINT TrayIconId = 34;
static const wchar_t TrayTip[] = L"Skyvane v." SKYVANE_VERSION_SHORT_W;

void AddTrayIcon(TrayState& tray, HWND host, HINSTANCE instance, bool switchedOff)
{
    tray.Instance = instance;
    NOTIFYICONDATAW& icon = tray.TrayIconData;
    icon = NOTIFYICONDATAW{};
    // The non-zero size set here is also the mark that NeverAdded checks.
    icon.cbSize = NOTIFYICONDATAW_V3_SIZE;
    icon.hWnd = host;
    icon.uID = TrayIconId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_TRAYNOTIFY;
    const int resource = switchedOff ? IDI_SHUTDOWN : IDI_RUNNING;
    icon.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(resource));
    // At most 128 characters, terminator included, are copied; a longer tip is cut.
    lstrcpynW(icon.szTip, TrayTip, 128);
    Shell_NotifyIconW(NIM_ADD, &icon);
    tray.TrayIconShown = true;
    if (tray.BalloonWaiting) {
        tray.BalloonWaiting = false;
        // The waiting strings are copied out first because ShowTrayBalloon assigns BalloonOpens
        // from `opens`. Pointers into the stored strings would otherwise point into a string being
        // overwritten.
        const std::wstring title = tray.WaitingTitle, text = tray.WaitingText, opens = tray.BalloonOpens;
        ShowTrayBalloon(tray, title.c_str(), text.c_str(), opens.c_str());
    }
}

// An icon never added has no data yet: the add shows the icon of the mode
// it is added in, and any balloon asked for meanwhile.
static bool NeverAdded(const TrayState& tray)
{
    return tray.TrayIconData.cbSize == 0;
}

void SetTrayIcon(TrayState& tray, int iconResource)
{
    if (NeverAdded(tray))
        return;
    NOTIFYICONDATAW& icon = tray.TrayIconData;
    icon.hIcon = LoadIconW(tray.Instance, MAKEINTRESOURCEW(iconResource));
    Shell_NotifyIconW(NIM_MODIFY, &icon);
}

void RestoreTrayIcon(TrayState& tray)
{
    if (NeverAdded(tray))
        return;
    // Adds the icon again from the stored data, so it comes back with the icon resource and tip
    // last set.
    Shell_NotifyIconW(NIM_ADD, &tray.TrayIconData);
    tray.TrayIconShown = true;
}

void RemoveTrayIcon(TrayState& tray)
{
    if (!tray.TrayIconShown)
        return;
    Shell_NotifyIconW(NIM_DELETE, &tray.TrayIconData);
    tray.TrayIconShown = false;
}

void ShowTrayBalloon(TrayState& tray, const wchar_t* title, const wchar_t* text, const wchar_t* opens)
{
    if (NeverAdded(tray)) {
        tray.BalloonWaiting = true;
        tray.WaitingTitle = title;
        tray.WaitingText = text;
        tray.BalloonOpens = opens;
        return;
    }
    NOTIFYICONDATAW& icon = tray.TrayIconData;
    lstrcpynW(icon.szInfoTitle, title, 64);
    lstrcpynW(icon.szInfo, text, 256);
    tray.BalloonOpens = opens;
    // The info flag is set for this one modify and cleared just after. Later modifies, such as
    // SetTrayIcon, therefore do not raise the balloon again.
    icon.uFlags |= NIF_INFO;
    Shell_NotifyIconW(NIM_MODIFY, &icon);
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    Shell_NotifyIconW(NIM_MODIFY, &icon);
}
