/*
 * Checks the monitor-view layout, how one buffer's field of view and projection are chosen, and
 * which part of a rendered frame becomes the desktop snapshot. Each test runs a table of cases
 * through one function, compares rectangles with EqualRect, and names the failing case.
 * LayoutMonitorViews turns a monitor list, a draw area and a layout setting into views.
 * ChooseSnapshotPart then takes those views, the same monitors and the draw area's origin. The
 * snapshot cases therefore build their views the same way the layout cases check them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/monitor_views.h"

namespace {

using L = MonitorLayoutSetting;

// One layout case. Areas lists the expected views in the order they come back, each relative to
// the draw area's top-left corner. For example, a draw area starting at x = -1024 puts the
// primary's {0, 0, 1280, 720} at {1024, 0, 2304, 720}.
struct ViewCase {
    const char* Name;
    std::vector<DisplayMonitor> Monitors;
    RECT DrawArea;
    L Layout;
    std::vector<RECT> Areas;
};

TEST(MonitorViews, ViewsCoverEachMonitorsPartOfTheDrawArea)
{
    const DisplayMonitor primary = {{0, 0, 1280, 720}, true};
    const DisplayMonitor right = {{1280, 0, 2304, 768}, false};
    const DisplayMonitor left = {{-1024, 0, 0, 768}, false};
    const DisplayMonitor above = {{0, -1080, 1920, 0}, false};
    const DisplayMonitor portrait = {{1280, -200, 2360, 1720}, false};
    // In per-monitor cases, each monitor that meets the draw area gets one view, clipped to the
    // draw area and shifted by its origin. The portrait case shows both at once: the draw area's
    // top is -200, so the primary's top 0 lands at 200 and the portrait's {1280, -200} at {1280,
    // 0}. Span gives one view over the whole draw area and Primary only the primary's part. A draw
    // area on no monitor, or an empty monitor list, gives one view over the draw area itself.
    const ViewCase cases[] = {
        {"one monitor", {primary}, {0, 0, 1280, 720}, L::PerMonitor, {{0, 0, 1280, 720}}},
        {"side by side, different sizes", {primary, right}, {0, 0, 2304, 768}, L::PerMonitor,
         {{0, 0, 1280, 720}, {1280, 0, 2304, 768}}},
        {"one left of the primary: the draw area starts at -1024", {primary, left}, {-1024, 0, 1280, 768},
         L::PerMonitor, {{1024, 0, 2304, 720}, {0, 0, 1024, 768}}},
        {"one above the primary", {primary, above}, {0, -1080, 1920, 720}, L::PerMonitor,
         {{0, 1080, 1280, 1800}, {0, 0, 1920, 1080}}},
        {"a portrait one reaching above the primary", {primary, portrait}, {0, -200, 2360, 1720}, L::PerMonitor,
         {{0, 200, 1280, 920}, {1280, 0, 2360, 1920}}},
        {"a draw area on the primary alone: the other monitor has no view", {primary, right}, {0, 0, 1280, 720},
         L::PerMonitor, {{0, 0, 1280, 720}}},
        {"span: one view over the whole desktop", {primary, right}, {0, 0, 2304, 768}, L::Span,
         {{0, 0, 2304, 768}}},
        {"span with a monitor on the left", {primary, left}, {-1024, 0, 1280, 768}, L::Span, {{0, 0, 2304, 768}}},
        {"primary only", {primary, right}, {0, 0, 2304, 768}, L::Primary, {{0, 0, 1280, 720}}},
        {"primary only, the primary right of the other", {primary, left}, {-1024, 0, 1280, 768}, L::Primary,
         {{1024, 0, 2304, 720}}},
        {"a draw area on no monitor gets one view over itself", {primary}, {3000, 0, 3800, 600}, L::PerMonitor,
         {{0, 0, 800, 600}}},
        {"no monitors at all", {}, {0, 0, 640, 480}, L::Span, {{0, 0, 640, 480}}},
    };
    for (const ViewCase& c : cases) {
        const std::vector<MonitorView> views = LayoutMonitorViews(c.Monitors, c.DrawArea, c.Layout);
        // ASSERT ends this test when the counts differ, so the index loop below never reads past
        // either vector.
        ASSERT_EQ(c.Areas.size(), views.size()) << c.Name;
        for (size_t i = 0; i < views.size(); ++i) {
            const RECT& got = views[i].Area;
            const RECT& want = c.Areas[i];
            // EqualRect returns a Win32 BOOL, which is compared with FALSE rather than used as a
            // bool.
            EXPECT_TRUE(EqualRect(&got, &want) != FALSE)
                << c.Name << ", view " << i << ": got " << got.left << "," << got.top << "-" << got.right << ","
                << got.bottom;
            // Each view's AspectRatio must be its own width over height, for example 1024 / 768
            // for the left monitor, not the draw area's.
            EXPECT_FLOAT_EQ(static_cast<float>(got.right - got.left) / static_cast<float>(got.bottom - got.top),
                            views[i].AspectRatio)
                << c.Name << ", view " << i;
        }
    }
}

// How wide a view sees, as the tangent of half its horizontal angle.
double HalfWidth(const MonitorView& view)
{
    // Multiplying by the aspect turns the vertical half-angle's tangent into the horizontal one,
    // so FieldOfView is treated as the vertical angle.
    return std::tan(view.FieldOfView / 2.0) * view.AspectRatio;
}

TEST(MonitorViews, NarrowViewsKeepTheHorizontalFieldOfAFourByThreeScreen)
{
    // This is the horizontal half-width tangent a 4:3 screen gets at the landscape field of view.
    // Every shape below must see at least this wide.
    const double fourByThree = std::tan(LandscapeFieldOfView / 2.0) * 4.0 / 3.0;
    const struct {
        const char* Name;
        UINT Width, Height;
        bool Widened;
    } cases[] = {
        {"4:3", 1024, 768, false},       {"16:9", 1920, 1080, false}, {"21:9", 3440, 1440, false},
        {"5:4", 1280, 1024, true},       {"portrait 9:16", 1080, 1920, true},
        {"portrait 3:4", 768, 1024, true}, {"square", 1000, 1000, true},
    };
    for (const auto& c : cases) {
        const MonitorView view = WholeBufferView(c.Width, c.Height);
        // Shapes narrower than 4:3 get a larger vertical angle, chosen so that tan(fov / 2) *
        // aspect equals the 4:3 value. Examples are 5:4 at 1.25, which is below 1.33, and the
        // square and portrait shapes, which are at or below 1.
        if (c.Widened) {
            EXPECT_GT(view.FieldOfView, LandscapeFieldOfView) << c.Name;
            EXPECT_NEAR(fourByThree, HalfWidth(view), 1e-5) << c.Name << ": sees as wide as a 4:3 screen";
        } else {
            // Shapes at least as wide as 4:3 keep LandscapeFieldOfView and so already see at least
            // as wide. The 1e-6 margin lets an exact 4:3 pass despite float rounding.
            EXPECT_FLOAT_EQ(LandscapeFieldOfView, view.FieldOfView) << c.Name;
            EXPECT_GE(HalfWidth(view), fourByThree - 1e-6) << c.Name;
        }
    }
}

TEST(MonitorViews, ProjectionKeepsARoundObjectRoundOnEveryShape)
{
    // A sphere's outline in front of the camera: project points one unit
    // right and one unit up at a depth of 10 and compare their pixel offsets.
    for (const RECT area : {RECT{0, 0, 1024, 768}, RECT{0, 0, 1920, 1080}, RECT{0, 0, 3440, 1440},
                            RECT{0, 0, 1080, 1920}}) {
        // Every area here starts at the origin, so its right and bottom are the buffer's width and
        // height.
        const MonitorView view = WholeBufferView(static_cast<UINT>(area.right), static_cast<UINT>(area.bottom));
        const D3DXMATRIX projection = ViewProjection(view);
        D3DXVECTOR3 rightPoint(1.0f, 0.0f, 10.0f), upPoint(0.0f, 1.0f, 10.0f), r, u;
        D3DXVec3TransformCoord(&r, &rightPoint, &projection);
        D3DXVec3TransformCoord(&u, &upPoint, &projection);
        // TransformCoord divides by w, which leaves normalized device coordinates from -1 to 1
        // across the buffer, so half the size converts them to pixels. Equal pixel offsets for one
        // unit right and one unit up mean the projection's aspect matches the buffer.
        const double rightPixels = r.x * area.right / 2.0;
        const double upPixels = u.y * area.bottom / 2.0;
        EXPECT_NEAR(1.0, rightPixels / upPixels, 1e-4) << area.right << "x" << area.bottom;
    }
}

// One snapshot case. SystemSpans says whether ChooseSnapshotPart may span at all, Area is the
// expected part in frame coordinates, and Spans is the expected SpansDesktop.
struct SnapshotCase {
    const char* Name;
    std::vector<DisplayMonitor> Monitors;
    RECT DrawArea;  // the buffer on the screen; empty: the root desktop window's one view over the primary
    L Layout;
    bool SystemSpans;
    RECT Area;
    bool Spans;
};

TEST(MonitorViews, TheSnapshotSpansTheWholeDesktopOnlyWhereTheSystemCanAndEveryMonitorHasTheScene)
{
    const DisplayMonitor primary = {{0, 0, 1280, 720}, true};
    const DisplayMonitor right = {{1280, 0, 2304, 768}, false};
    const DisplayMonitor left = {{-1024, 0, 0, 768}, false};
    const DisplayMonitor above = {{0, -1080, 1920, 0}, false};
    const RECT none = {0, 0, 0, 0};
    // In these cases spanning happens only with SystemSpans set, more than one view and every
    // monitor showing the scene; otherwise the part is the primary's view. A spanning part is the
    // desktop's bounding box moved by the draw area's origin. With origin (-100, -50) the box {0,
    // 0, 2304, 768} becomes {100, 50, 2404, 818}, and with a monitor above, {0, -1080, 1920, 720}
    // becomes {0, 0, 1920, 1800}.
    const SnapshotCase cases[] = {
        {"one monitor: nothing to span", {primary}, {0, 0, 1280, 720}, L::PerMonitor, true, {0, 0, 1280, 720}, false},
        {"side by side", {primary, right}, {0, 0, 2304, 768}, L::PerMonitor, true, {0, 0, 2304, 768}, true},
        {"side by side before Windows 8: the primary's view", {primary, right}, {0, 0, 2304, 768}, L::PerMonitor,
         false, {0, 0, 1280, 720}, false},
        {"one left of the primary", {primary, left}, {-1024, 0, 1280, 768}, L::PerMonitor, true, {0, 0, 2304, 768},
         true},
        {"one above the primary", {primary, above}, {0, -1080, 1920, 720}, L::PerMonitor, true, {0, 0, 1920, 1800},
         true},
        {"a buffer larger than the desktop keeps the desktop's part", {primary, right}, {-100, -50, 2404, 800},
         L::PerMonitor, true, {100, 50, 2404, 818}, true},
        {"span layout", {primary, right}, {0, 0, 2304, 768}, L::Span, true, {0, 0, 2304, 768}, true},
        {"primary layout: the second has no scene", {primary, right}, {0, 0, 2304, 768}, L::Primary, true,
         {0, 0, 1280, 720}, false},
        {"primary layout, the primary right of the other", {primary, left}, {-1024, 0, 1280, 768}, L::Primary, true,
         {1024, 0, 2304, 720}, false},
        {"a draw window over the primary alone", {primary, right}, {0, 0, 1280, 720}, L::PerMonitor, true,
         {0, 0, 1280, 720}, false},
        {"the root desktop window: one view, shown on the primary", {primary, right}, none, L::PerMonitor, true,
         {0, 0, 1280, 720}, false},
    };
    for (const SnapshotCase& c : cases) {
        // An empty draw area gets a single whole-buffer view and a null origin, and the expected
        // part is the primary's rectangle.
        const bool onRoot = IsRectEmpty(&c.DrawArea) != FALSE;
        const std::vector<MonitorView> views =
            onRoot ? std::vector<MonitorView>{WholeBufferView(1280, 720)}
                   : LayoutMonitorViews(c.Monitors, c.DrawArea, c.Layout);
        const POINT origin = {c.DrawArea.left, c.DrawArea.top};
        const SnapshotPart part = ChooseSnapshotPart(views, c.Monitors, onRoot ? nullptr : &origin, c.SystemSpans);
        EXPECT_TRUE(EqualRect(&part.Area, &c.Area) != FALSE)
            << c.Name << ": got " << part.Area.left << "," << part.Area.top << "-" << part.Area.right << ","
            << part.Area.bottom;
        EXPECT_EQ(c.Spans, part.SpansDesktop) << c.Name;
    }
    // With no views at all, the part is an empty rectangle, which stands for the whole frame, and
    // nothing spans.
    const POINT origin = {0, 0};
    const SnapshotPart noViews = ChooseSnapshotPart({}, {primary, right}, &origin, true);
    EXPECT_TRUE(IsRectEmpty(&noViews.Area)) << "no views: the whole frame";
    EXPECT_FALSE(noViews.SpansDesktop);
}

}  // namespace
