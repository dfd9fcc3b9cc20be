/*
 * Turns the host window into the screen saver's surface and back. ShowScreenSaverWindow returns
 * the style it found, and HideScreenSaverWindow takes that style to restore the window.
 */
#include "packages/screen_saver_window.h"

ScreenSaverCover ScreenSaverCoverFor(std::size_t monitorCount)
{
    // Two or more monitors give WindowOverDesktop; zero or one gives FullScreen.
    return monitorCount > 1 ? ScreenSaverCover::WindowOverDesktop : ScreenSaverCover::FullScreen;
}

static void LayOverDesktop(HWND host, LONG style, const RECT& desktop)
{
    // Caption and sizing frame are dropped so the client area equals the window rectangle.
    SetWindowLongW(host, GWL_STYLE, (style & ~(WS_CAPTION | WS_THICKFRAME)) | WS_POPUP | WS_VISIBLE);
    SetWindowPos(host, HWND_TOPMOST, desktop.left, desktop.top, desktop.right - desktop.left,
                 desktop.bottom - desktop.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

LONG ShowScreenSaverWindow(HWND host, ScreenSaverCover cover, const RECT& desktop)
{
    const LONG style = GetWindowLongW(host, GWL_STYLE);
    SetWindowLongW(host, GWL_EXSTYLE, GetWindowLongW(host, GWL_EXSTYLE) | WS_EX_TOPMOST);
    if (cover == ScreenSaverCover::WindowOverDesktop)
        LayOverDesktop(host, style, desktop);
    else
        SetWindowLongW(host, GWL_STYLE, style | WS_VISIBLE);
    ShowWindow(host, SW_SHOW);
    return style;
}

void HideScreenSaverWindow(HWND host, LONG style)
{
    SetWindowLongW(host, GWL_EXSTYLE, GetWindowLongW(host, GWL_EXSTYLE) & ~WS_EX_TOPMOST);
    ShowWindow(host, SW_HIDE);
    SetWindowLongW(host, GWL_STYLE, style & ~WS_VISIBLE);
    // SWP_FRAMECHANGED makes the restored style take effect without moving, sizing or activating.
    SetWindowPos(host, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
