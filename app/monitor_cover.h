// The cover rule over every monitor of the desktop.
#pragma once
#include <windows.h>
#include <vector>

// A window covers a monitor when, clipped to it, it holds more than nine
// tenths of the monitor's width and of its height.
bool WindowCoversMonitor(const RECT& window, const RECT& monitor);

// The desktop counts as covered only when every monitor is covered by one
// of the windows: a maximised window on one screen leaves the scene on the
// others running. No monitors: nothing is covered.
bool EveryMonitorCovered(const std::vector<RECT>& monitors, const std::vector<RECT>& windows);
