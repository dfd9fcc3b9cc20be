#pragma once
#include <windows.h>

#include "desktop/desktop_state.h"

// Adds the notification-area icon the program is reached through; its
// messages go to `host`.
void AddTrayIcon(TrayState& tray, HWND host, HINSTANCE instance, bool switchedOff);

// Shows another of the icon resources (running, shutdown, covered).
void SetTrayIcon(TrayState& tray, int iconResource);

// The shell lost its icons (it restarted): put ours back as it was.
void RestoreTrayIcon(TrayState& tray);

// Takes the icon away; nothing happens when it is not there.
void RemoveTrayIcon(TrayState& tray);

// A balloon over the icon saying `text`; clicking it opens what `opens`
// names ("" for nothing).
void ShowTrayBalloon(TrayState& tray, const wchar_t* title, const wchar_t* text, const wchar_t* opens);
