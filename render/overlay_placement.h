// Where the captions and the frame-rate overlay go in the back buffer: on
// the primary monitor's part of it, whatever lies left of or above it, and
// as large as that monitor's scale makes text.
#pragma once
#include <windows.h>
#include <vector>

#include "render/display_monitors.h"

// The primary monitor's part of a back buffer that covers `drawArea` (screen
// coordinates), in back-buffer pixels; the whole buffer when the primary has
// no part of it.
RECT OverlayAreaFor(const std::vector<DisplayMonitor>& monitors, const RECT& drawArea);

// The frame-rate text's rectangle in the overlay area, at the area's scale.
RECT FpsRectIn(const RECT& area, UINT dpi);

// The caption's rectangle in the overlay area: low in the middle of it.
RECT CaptionRectIn(const RECT& area);
