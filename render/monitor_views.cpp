/*
 * Turns the monitors and the view window's place on the screen into the views the scene is drawn
 * in. Each view is a back-buffer rectangle with its own aspect and field of view. The same code
 * picks the part of a frame that a wallpaper snapshot keeps. RefreshMonitorViews acts only while
 * GraphicsState.ViewsStale is set: it clears the flag, lists the monitors, replaces Views and
 * OverlayArea, and reports a change of the primary monitor's DPI so that the caller remakes the
 * fonts. SnapshotArea lists the monitors afresh and passes them, with the current views, to
 * ChooseSnapshotPart.
 */
#include "render/monitor_views.h"

#include <cmath>

#include "render/overlay_placement.h"

static const float NarrowestAspect = 4.0f / 3.0f;
static const float NearPlane = 1.0f;
static const float FarPlane = 1000.0f;

// For a 9:16 portrait view (aspect 0.5625), the half-width is tan(pi/8)·4/3 ≈ 0.552. Divided by
// 0.5625 that is ≈ 0.982, whose atan is ≈ 0.776, doubled to ≈ 1.55 rad. 16:9 and 4:3 views keep
// pi/4. Because the test is negated, a NaN aspect also gets the landscape field.
float FieldOfViewFor(float aspectRatio)
{
    if (!(aspectRatio < NarrowestAspect) || aspectRatio <= 0.0f)
        return LandscapeFieldOfView;
    const float halfWidth = std::tan(LandscapeFieldOfView / 2.0f) * NarrowestAspect;
    return 2.0f * std::atan(halfWidth / aspectRatio);
}

// A zero-height area gives an infinite or NaN aspect, and FieldOfViewFor turns either into the
// landscape field.
static MonitorView ViewOver(const RECT& area)
{
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return {area, aspect, FieldOfViewFor(aspect)};
}

MonitorView WholeBufferView(UINT width, UINT height)
{
    return ViewOver({0, 0, static_cast<LONG>(width), static_cast<LONG>(height)});
}

// The part of `screen` inside the draw area, in back-buffer pixels; false
// when nothing of it is.
static bool PartInDrawArea(const RECT& screen, const RECT& drawArea, RECT& part)
{
    RECT inside;
    if (!IntersectRect(&inside, &screen, &drawArea))
        return false;
    // With a draw area at (100,50) and a monitor at (0,0)-(1920,1080), the overlap is
    // (100,50)-(1920,1080). Moved by the draw area's corner, that becomes (0,0)-(1820,1030) in
    // buffer pixels.
    part = {inside.left - drawArea.left, inside.top - drawArea.top, inside.right - drawArea.left,
            inside.bottom - drawArea.top};
    return true;
}

std::vector<MonitorView> LayoutMonitorViews(const std::vector<DisplayMonitor>& monitors, const RECT& drawArea,
                                            MonitorLayoutSetting layout)
{
    std::vector<MonitorView> views;
    RECT part;
    // UnionRect ignores an empty rectangle, so starting from an empty desktop gives just the union
    // of the monitors.
    if (layout == MonitorLayoutSetting::Span) {
        RECT desktop = {0, 0, 0, 0};
        for (const DisplayMonitor& monitor : monitors)
            UnionRect(&desktop, &desktop, &monitor.Rect);
        if (PartInDrawArea(desktop, drawArea, part))
            views.push_back(ViewOver(part));
    } else {
        for (const DisplayMonitor& monitor : monitors) {
            // "Primary" keeps only the monitor flagged primary. "Per" keeps every monitor, in the
            // order they are listed, so the first view is the first listed monitor's.
            if (layout == MonitorLayoutSetting::Primary && !monitor.Primary)
                continue;
            if (PartInDrawArea(monitor.Rect, drawArea, part))
                views.push_back(ViewOver(part));
        }
    }
    // Only an empty draw area ends with no views at all.
    if (views.empty() && drawArea.right > drawArea.left && drawArea.bottom > drawArea.top)
        views.push_back(WholeBufferView(static_cast<UINT>(drawArea.right - drawArea.left),
                                        static_cast<UINT>(drawArea.bottom - drawArea.top)));
    return views;
}

D3DXMATRIX ViewProjection(const MonitorView& view)
{
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, view.FieldOfView, view.AspectRatio, NearPlane, FarPlane);
    return projection;
}

// The part of the screen the back buffer covers: the view window's client
// area, as large as the buffer, whatever the window's size became since.
static RECT BackBufferOnScreen(const GraphicsState& graphics)
{
    POINT origin = {0, 0};
    ClientToScreen(graphics.ViewWindow, &origin);
    return {origin.x, origin.y, origin.x + static_cast<LONG>(graphics.BackBufferWidth),
            origin.y + static_cast<LONG>(graphics.BackBufferHeight)};
}

bool RefreshMonitorViews(GraphicsState& graphics, MonitorLayoutSetting layout)
{
    if (!graphics.ViewsStale)
        return false;
    graphics.ViewsStale = false;
    // This counts every layout, including ones that end with no views.
    ++graphics.ViewsLaidOut;
    graphics.Monitors = ListDisplayMonitors();
    if (graphics.BackBufferWidth == 0 || graphics.BackBufferHeight == 0) {
        graphics.Views.clear();
    } else if (graphics.ViewWindow == nullptr || !IsWindow(graphics.ViewWindow)) {
        graphics.Views = {WholeBufferView(graphics.BackBufferWidth, graphics.BackBufferHeight)};
        graphics.OverlayArea = DisplayOverlayArea(graphics);
    } else {
        const RECT drawArea = BackBufferOnScreen(graphics);
        graphics.Views = LayoutMonitorViews(graphics.Monitors, drawArea, layout);
        graphics.OverlayArea = OverlayAreaFor(graphics.Monitors, drawArea);
    }
    // The comparison is with the DPI last seen, whether it was set at device creation or by an
    // earlier refresh.
    const UINT dpi = PrimaryMonitorDpi();
    const bool rescaled = dpi != graphics.OverlayDpi;
    graphics.OverlayDpi = dpi;
    return rescaled;
}

RECT DisplayOverlayArea(const GraphicsState& graphics)
{
    return {0, 0, static_cast<LONG>(graphics.DisplayWidth), static_cast<LONG>(graphics.DisplayHeight)};
}

// Every monitor lies wholly inside one view or another (screen coordinates).
static bool ViewsCoverEveryMonitor(const std::vector<MonitorView>& views,
                                   const std::vector<DisplayMonitor>& monitors, POINT origin)
{
    // A monitor counts as covered only when a single view contains all of it. Two views that each
    // hold half of it do not count.
    for (const DisplayMonitor& monitor : monitors) {
        bool covered = false;
        for (const MonitorView& view : views) {
            RECT onScreen = view.Area;
            OffsetRect(&onScreen, origin.x, origin.y);
            RECT both;
            covered = covered || (IntersectRect(&both, &onScreen, &monitor.Rect) && EqualRect(&both, &monitor.Rect));
        }
        if (!covered)
            return false;
    }
    return true;
}

SnapshotPart ChooseSnapshotPart(const std::vector<MonitorView>& views, const std::vector<DisplayMonitor>& monitors,
                                const POINT* bufferOrigin, bool systemSpans)
{
    if (views.empty())
        return {{0, 0, 0, 0}, false};
    // One monitor needs nothing spanned, and a view framed for the primary
    // laid on each monitor still beats a picture with holes where no view was.
    if (!systemSpans || bufferOrigin == nullptr || monitors.size() < 2 ||
        !ViewsCoverEveryMonitor(views, monitors, *bufferOrigin))
        return {views.front().Area, false};
    // For monitors at (0,0)-(1920,1080) and (1920,0)-(3840,1080) with the buffer at (0,0), the
    // area is (0,0)-(3840,1080). A buffer at (-1920,0) would shift it to (1920,0)-(5760,1080).
    RECT desktop = {0, 0, 0, 0};
    for (const DisplayMonitor& monitor : monitors)
        UnionRect(&desktop, &desktop, &monitor.Rect);
    OffsetRect(&desktop, -bufferOrigin->x, -bufferOrigin->y);
    return {desktop, true};
}

SnapshotPart SnapshotArea(const GraphicsState& graphics, bool systemSpans)
{
    // Without a live view window there is no buffer origin, so the first view's area is chosen.
    if (graphics.ViewWindow == nullptr || !IsWindow(graphics.ViewWindow))
        return ChooseSnapshotPart(graphics.Views, ListDisplayMonitors(), nullptr, systemSpans);
    const RECT buffer = BackBufferOnScreen(graphics);
    const POINT origin = {buffer.left, buffer.top};
    return ChooseSnapshotPart(graphics.Views, ListDisplayMonitors(), &origin, systemSpans);
}
