// The monitors of the desktop, as the system reports them now.
#pragma once
#include <windows.h>
#include <vector>

struct DisplayMonitor {
    RECT Rect;     // in screen coordinates; left of or above the primary is negative
    bool Primary;
};

// Every monitor of the desktop, the primary first. Never empty: when the
// system names none, the primary screen's size stands in for one.
std::vector<DisplayMonitor> ListDisplayMonitors();

// The primary monitor's dots per inch.
UINT PrimaryMonitorDpi();
