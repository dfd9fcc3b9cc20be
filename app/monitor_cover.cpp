/*
 * Decides from rectangles alone whether windows cover the desktop: each monitor must be nearly
 * filled by one single window, and several windows that only together fill a monitor do not count.
 */
#include "app/monitor_cover.h"

bool WindowCoversMonitor(const RECT& window, const RECT& monitor)
{
    const LONG monitorWidth = monitor.right - monitor.left;
    const LONG monitorHeight = monitor.bottom - monitor.top;
    const LONG left = window.left < monitor.left ? monitor.left : window.left;
    const LONG top = window.top < monitor.top ? monitor.top : window.top;
    const LONG right = window.right > monitor.right ? monitor.right : window.right;
    const LONG bottom = window.bottom > monitor.bottom ? monitor.bottom : window.bottom;
    // Integer division: a 1920x1080 monitor needs a clipped window wider than 1728 and taller than
    // 972, so one exactly 1728 wide fails; a window wholly off the monitor clips to a negative
    // size and never covers.
    return right - left > monitorWidth - monitorWidth / 10 && bottom - top > monitorHeight - monitorHeight / 10;
}

bool EveryMonitorCovered(const std::vector<RECT>& monitors, const std::vector<RECT>& windows)
{
    if (monitors.empty())
        return false;
    for (const RECT& monitor : monitors) {
        bool covered = false;
        for (const RECT& window : windows)
            covered = covered || WindowCoversMonitor(window, monitor);
        if (!covered)
            return false;
    }
    return true;
}
