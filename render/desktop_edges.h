// Where the cursor meets the outer edges of the whole desktop, which may be
// several monitors of different sizes, some left of or above the primary.
#pragma once
#include <windows.h>
#include <vector>

#include "render/display_monitors.h"

// The edges of the desktop the cursor is against.
struct DesktopEdges {
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;
};

// The edges within `borderWidth` pixels of the cursor on the monitor under
// it (the nearest monitor when it is on none). An edge counts only where
// the cursor stops: where no other monitor carries on beyond it, so the
// bottom of the taller of two side-by-side monitors is an edge, and the
// line between them is not. No monitors, no edges.
DesktopEdges EdgesUnderCursor(POINT cursor, const std::vector<DisplayMonitor>& monitors, LONG borderWidth);

// The rectangle around every monitor (empty without monitors).
RECT DesktopBounds(const std::vector<DisplayMonitor>& monitors);
