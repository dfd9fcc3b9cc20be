// The outer edges of the whole desktop, where the cursor turns the camera.
#include <gtest/gtest.h>

#include <vector>

#include "render/desktop_edges.h"

namespace {

// An edge counts when the cursor is under 3 pixels from it, measured from 0 and from 1280 on one
// monitor: x 2 and 1278 count, x 3 and 1277 do not.
const LONG Border = 3;

// Each DisplayMonitor is a rectangle and a flag, true only for the monitor the comments call the
// primary.
const std::vector<DisplayMonitor> One = {{{0, 0, 1280, 720}, true}};
// A taller monitor right of the primary.
const std::vector<DisplayMonitor> SideBySide = {{{0, 0, 1280, 720}, true}, {{1280, 0, 2304, 768}, false}};
// A taller monitor left of the primary: negative coordinates.
const std::vector<DisplayMonitor> LeftOfPrimary = {{{0, 0, 1280, 720}, true}, {{-1024, 0, 0, 768}, false}};
// A narrower monitor above the primary's left part.
const std::vector<DisplayMonitor> Above = {{{0, 0, 1280, 720}, true}, {{0, -768, 1024, 0}, false}};

// One cursor position on a layout and the four edges expected under it.
struct EdgeCase {
    const char* Name;
    const std::vector<DisplayMonitor>* Monitors;
    POINT Cursor;
    bool Left, Right, Top, Bottom;
};

// An edge counts only where no monitor carries on past it. Side by side, x 1279 and 1280 lie on
// the shared border and turn nothing. At y 740, though, the second monitor's left has nothing
// beside it, because the primary ends at y 720. A cursor off every monitor, at x -5, counts as at
// the nearest monitor's left. Above, the primary's top at x 1100 is an edge because the upper
// monitor ends at x 1024.
TEST(DesktopEdges, TheCursorTurnsTheCameraOnlyWhereItStops)
{
    const EdgeCase cases[] = {
        {"one: left", &One, {2, 360}, true, false, false, false},
        {"one: three in from the left", &One, {3, 360}, false, false, false, false},
        {"one: right", &One, {1278, 360}, false, true, false, false},
        {"one: three in from the right", &One, {1277, 360}, false, false, false, false},
        {"one: top", &One, {640, 0}, false, false, true, false},
        {"one: bottom", &One, {640, 718}, false, false, false, true},
        {"one: top left corner", &One, {0, 0}, true, false, true, false},
        {"one: bottom right corner", &One, {1279, 719}, false, true, false, true},
        {"one: the middle", &One, {640, 360}, false, false, false, false},
        {"one: beyond the left, nearest the monitor", &One, {-5, 360}, true, false, false, false},
        {"side by side: primary's right runs on", &SideBySide, {1279, 360}, false, false, false, false},
        {"side by side: second's left runs back", &SideBySide, {1280, 360}, false, false, false, false},
        {"side by side: desktop's left", &SideBySide, {1, 360}, true, false, false, false},
        {"side by side: desktop's right", &SideBySide, {2303, 400}, false, true, false, false},
        {"side by side: bottom of the shorter", &SideBySide, {640, 719}, false, false, false, true},
        {"side by side: bottom of the taller", &SideBySide, {1800, 767}, false, false, false, true},
        {"side by side: taller level with the shorter's bottom", &SideBySide, {1800, 719}, false, false, false,
         false},
        {"side by side: taller's left below the shorter", &SideBySide, {1280, 740}, true, false, false, false},
        {"side by side: top of the second", &SideBySide, {1800, 0}, false, false, true, false},
        {"left of primary: desktop's left", &LeftOfPrimary, {-1024, 400}, true, false, false, false},
        {"left of primary: two in", &LeftOfPrimary, {-1022, 400}, true, false, false, false},
        {"left of primary: three in", &LeftOfPrimary, {-1021, 400}, false, false, false, false},
        {"left of primary: primary's left runs on", &LeftOfPrimary, {0, 360}, false, false, false, false},
        {"left of primary: second's right runs on", &LeftOfPrimary, {-1, 360}, false, false, false, false},
        {"left of primary: desktop's right", &LeftOfPrimary, {1279, 360}, false, true, false, false},
        {"left of primary: bottom of the taller", &LeftOfPrimary, {-500, 767}, false, false, false, true},
        {"left of primary: bottom of the primary", &LeftOfPrimary, {500, 719}, false, false, false, true},
        {"left of primary: taller's right below the primary", &LeftOfPrimary, {-1, 740}, false, true, false,
         false},
        {"above: its top", &Above, {500, -768}, false, false, true, false},
        {"above: primary's top under it runs on", &Above, {500, 0}, false, false, false, false},
        {"above: primary's top beside it", &Above, {1100, 0}, false, false, true, false},
        {"above: its right", &Above, {1023, -400}, false, true, false, false},
        {"above: primary's bottom", &Above, {500, 719}, false, false, false, true},
    };
    for (const EdgeCase& c : cases) {
        // Each side is compared on its own, so a corner case has to match two flags at once.
        const DesktopEdges edges = EdgesUnderCursor(c.Cursor, *c.Monitors, Border);
        EXPECT_EQ(c.Left, edges.Left) << c.Name;
        EXPECT_EQ(c.Right, edges.Right) << c.Name;
        EXPECT_EQ(c.Top, edges.Top) << c.Name;
        EXPECT_EQ(c.Bottom, edges.Bottom) << c.Name;
    }
}

TEST(DesktopEdges, NoMonitorsNoEdges)
{
    // With no monitors even the origin lies on no edge.
    const DesktopEdges edges = EdgesUnderCursor({0, 0}, {}, Border);
    EXPECT_FALSE(edges.Left || edges.Right || edges.Top || edges.Bottom);
}

// The bounds are the union of the monitor rectangles: for the left-of-primary layout, -1024 to
// 1280 across and 0 to 768 down. An empty list gives zero on every side.
TEST(DesktopEdges, TheBoundsHoldEveryMonitor)
{
    const struct {
        const char* Name;
        std::vector<DisplayMonitor> Monitors;
        RECT Bounds;
    } cases[] = {
        {"one", One, {0, 0, 1280, 720}},
        {"side by side", SideBySide, {0, 0, 2304, 768}},
        {"left of primary", LeftOfPrimary, {-1024, 0, 1280, 768}},
        {"above", Above, {0, -768, 1280, 720}},
        {"none", {}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const RECT bounds = DesktopBounds(c.Monitors);
        // EqualRect compares all four sides; on failure the message prints the rectangle that came
        // back.
        EXPECT_TRUE(EqualRect(&c.Bounds, &bounds))
            << c.Name << ": got " << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
    }
}

}  // namespace
