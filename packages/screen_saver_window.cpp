#include "packages/screen_saver_window.h"

ScreenSaverCover ScreenSaverCoverFor(std::size_t monitorCount)
{
    return monitorCount > 1 ? ScreenSaverCover::WindowOverDesktop : ScreenSaverCover::FullScreen;
}

// The window keeps its frame, out of sight beyond the desktop's edges:
// only its client area, which the device's back buffer covers, shows.
static void LayOverDesktop(HWND host, const RECT& desktop)
{
    RECT outer = desktop;
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(host, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(host, GWL_EXSTYLE)));
    SetWindowPos(host, HWND_TOPMOST, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_SHOWWINDOW);
}

void ShowScreenSaverWindow(HWND host, ScreenSaverCover cover, const RECT& desktop)
{
    SetWindowLongW(host, GWL_EXSTYLE, GetWindowLongW(host, GWL_EXSTYLE) | WS_EX_TOPMOST);
    SetWindowLongW(host, GWL_STYLE, GetWindowLongW(host, GWL_STYLE) | WS_VISIBLE);
    if (cover == ScreenSaverCover::WindowOverDesktop)
        LayOverDesktop(host, desktop);
    ShowWindow(host, SW_SHOW);
}

void HideScreenSaverWindow(HWND host)
{
    SetWindowLongW(host, GWL_EXSTYLE, GetWindowLongW(host, GWL_EXSTYLE) & ~WS_EX_TOPMOST);
    ShowWindow(host, SW_HIDE);
}
