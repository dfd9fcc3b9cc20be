/*
 * Finds the primary monitor's part of the back buffer and places the frame-rate and caption
 * rectangles in it. OverlayAreaFor gives that area in back-buffer pixels; FpsRectIn and
 * CaptionRectIn then offset their own rectangles by the area's top-left corner.
 */
#include "render/overlay_placement.h"

#include "render/camera_tour.h"
#include "settings/screen_scale.h"

// At 96 dpi, from the overlay area's top-left corner.
static const RECT FpsOverlayRect = {100, 42, 230, 280};

RECT OverlayAreaFor(const std::vector<DisplayMonitor>& monitors, const RECT& drawArea)
{
    const RECT whole = {0, 0, drawArea.right - drawArea.left, drawArea.bottom - drawArea.top};
    for (const DisplayMonitor& monitor : monitors) {
        if (!monitor.Primary)
            continue;
        RECT inside;
        // Only the first primary in the list counts; one that misses the draw area falls back to
        // the whole buffer.
        if (!IntersectRect(&inside, &monitor.Rect, &drawArea))
            return whole;
        // Screen coordinates become buffer pixels: a draw area starting at -1920 puts a primary at
        // 0 at 1920.
        return {inside.left - drawArea.left, inside.top - drawArea.top, inside.right - drawArea.left,
                inside.bottom - drawArea.top};
    }
    return whole;
}

RECT FpsRectIn(const RECT& area, UINT dpi)
{
    return {area.left + ScaleForDpi(FpsOverlayRect.left, dpi), area.top + ScaleForDpi(FpsOverlayRect.top, dpi),
            area.left + ScaleForDpi(FpsOverlayRect.right, dpi), area.top + ScaleForDpi(FpsOverlayRect.bottom, dpi)};
}

RECT CaptionRectIn(const RECT& area)
{
    RECT rect = CaptionRectFor(static_cast<UINT>(area.right - area.left), static_cast<UINT>(area.bottom - area.top));
    OffsetRect(&rect, area.left, area.top);
    return rect;
}
