// The screen's scale: sizes drawn for 96 dots per inch grown for the dots
// per inch of the monitor they show on.
#pragma once
#include <windows.h>

static const UINT BaseDpi = 96;

// `size` (made for 96 dpi) at `dpi`, rounded to the nearest pixel; a dpi of
// 0 (unknown) leaves it as it is.
int ScaleForDpi(int size, UINT dpi);

// A rectangle made at `fromDpi` as it lies at `toDpi`: each edge scaled on
// its own, so rectangles that touch keep touching.
RECT ScaleRectForDpi(const RECT& rect, UINT fromDpi, UINT toDpi);

// The dots per inch a window is drawn at (the monitor it is on, for a
// program aware of each monitor's scale), or the system's where the system
// cannot tell a window's.
UINT WindowDpi(HWND window);

// The dots per inch of a monitor, or the system's where the system cannot
// tell a monitor's.
UINT MonitorDpi(HMONITOR monitor);
