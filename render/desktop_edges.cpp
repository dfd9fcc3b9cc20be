/*
 * Finds which outer edges of the desktop the cursor is against. It takes the monitor holding the
 * cursor, or else the nearest one by squared distance, and clamps the cursor onto it. It then
 * tests the pixel just beyond each near edge against every monitor, and an edge counts only when
 * no monitor covers that pixel.
 */
#include "render/desktop_edges.h"

#include <algorithm>

// How far `cursor` is from `rect`, squared; 0 inside it.
static LONGLONG DistanceSquared(POINT cursor, const RECT& rect)
{
    // Right and bottom are exclusive, so the distance is measured to the last pixel inside. With a
    // monitor spanning x 0 to 1920 and the cursor at x 1925, dx is 1925 - 1919 = 6.
    const LONGLONG dx = cursor.x < rect.left ? rect.left - cursor.x
                        : cursor.x >= rect.right ? cursor.x - (rect.right - 1) : 0;
    const LONGLONG dy = cursor.y < rect.top ? rect.top - cursor.y
                        : cursor.y >= rect.bottom ? cursor.y - (rect.bottom - 1) : 0;
    return dx * dx + dy * dy;
}

static const RECT* MonitorNearest(POINT cursor, const std::vector<DisplayMonitor>& monitors)
{
    const RECT* nearest = nullptr;
    LONGLONG best = 0;
    for (const DisplayMonitor& monitor : monitors) {
        const LONGLONG distance = DistanceSquared(cursor, monitor.Rect);
        // Strictly less, so on a tie the earlier monitor in the list wins; a monitor holding the
        // cursor scores 0.
        if (nearest == nullptr || distance < best) {
            nearest = &monitor.Rect;
            best = distance;
        }
    }
    return nearest;
}

static bool OnAnyMonitor(LONG x, LONG y, const std::vector<DisplayMonitor>& monitors)
{
    const POINT point = {x, y};
    for (const DisplayMonitor& monitor : monitors)
        if (PtInRect(&monitor.Rect, point))
            return true;
    return false;
}

DesktopEdges EdgesUnderCursor(POINT cursor, const std::vector<DisplayMonitor>& monitors, LONG borderWidth)
{
    DesktopEdges edges;
    const RECT* under = MonitorNearest(cursor, monitors);
    if (under == nullptr)
        return edges;
    const RECT& m = *under;
    // Beyond an edge, level with the cursor as far as this monitor reaches.
    const LONG x = std::min(std::max(cursor.x, m.left), m.right - 1);
    const LONG y = std::min(std::max(cursor.y, m.top), m.bottom - 1);
    // Example: monitors side by side at x 0 to 1920 and 1920 to 3840, cursor at x 1915, border 10.
    // Since 1915 > 1910 the cursor is near the right edge, but pixel 1920 lies on the second
    // monitor, so Right stays false.
    edges.Left = cursor.x < m.left + borderWidth && !OnAnyMonitor(m.left - 1, y, monitors);
    edges.Right = cursor.x > m.right - borderWidth && !OnAnyMonitor(m.right, y, monitors);
    edges.Top = cursor.y < m.top + borderWidth && !OnAnyMonitor(x, m.top - 1, monitors);
    edges.Bottom = cursor.y > m.bottom - borderWidth && !OnAnyMonitor(x, m.bottom, monitors);
    return edges;
}

RECT DesktopBounds(const std::vector<DisplayMonitor>& monitors)
{
    RECT bounds = {0, 0, 0, 0};
    for (const DisplayMonitor& monitor : monitors)
        UnionRect(&bounds, &bounds, &monitor.Rect);
    return bounds;
}
