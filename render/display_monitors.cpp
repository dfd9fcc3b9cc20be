/*
 * Lists the desktop's monitors through EnumDisplayMonitors with the primary one first, and finds
 * the primary monitor's DPI.
 */
#include "render/display_monitors.h"

#include "settings/screen_scale.h"

static BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    // A monitor whose information cannot be read is skipped, and the enumeration goes on.
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    auto& monitors = *reinterpret_cast<std::vector<DisplayMonitor>*>(list);
    const DisplayMonitor found = {info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
    // Putting the primary at the front makes it index 0 whatever order the system reports.
    if (found.Primary)
        monitors.insert(monitors.begin(), found);
    else
        monitors.push_back(found);
    return TRUE;
}

std::vector<DisplayMonitor> ListDisplayMonitors()
{
    std::vector<DisplayMonitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty())
        monitors.push_back({{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, true});
    return monitors;
}

UINT PrimaryMonitorDpi()
{
    // The primary monitor's top-left corner is always at 0,0 in screen coordinates.
    return MonitorDpi(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}
