// Where the captions and the frame-rate text go: on the primary monitor's
// part of the back buffer, at its scale.
#include <gtest/gtest.h>

#include <vector>

#include "render/monitor_views.h"
#include "render/overlay_placement.h"

namespace {

using L = MonitorLayoutSetting;

// Formats a RECT as "left,top-right,bottom" and is used only in failure messages.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A single monitor arrangement. DrawArea is in desktop coordinates, and Area is the expected
// overlay rectangle in back-buffer pixels, where the buffer's origin is DrawArea's top-left
// corner.
struct AreaCase {
    const char* Name;
    std::vector<DisplayMonitor> Monitors;
    RECT DrawArea;
    L Layout;
    RECT Area;           // where the overlays go, in back-buffer pixels
    // FirstViewIsIt is true when the overlay area equals the first view exactly. In span cases one
    // view covers the whole buffer, so it is false, but the area must still lie inside that view.
    bool FirstViewIsIt;  // and it is the first view's area
};

TEST(OverlayPlacement, OverlaysGoOnThePrimarysPartOfTheBuffer)
{
    const DisplayMonitor primary = {{0, 0, 1280, 720}, true};
    const DisplayMonitor right = {{1280, 0, 2304, 768}, false};
    const DisplayMonitor left = {{-1024, 0, 0, 768}, false};
    // This monitor starts 200 above the primary, so the draw area's top is -200 and the primary
    // lands 200 pixels down in the buffer. With left -1280, the span case expects
    // {1280,200,2560,920}.
    const DisplayMonitor aboveLeft = {{-1280, -200, 0, 824}, false};
    // Worked case: if the primary is at {0,0,1280,720} and the draw area starts at {-1024,0},
    // subtracting that origin gives {1024,0,2304,720}. A draw area cut at x=640 clips the area to
    // {0,0,640,720}. A draw area without the primary yields the whole buffer, 1024 by 768.
    const AreaCase cases[] = {
        {"one monitor", {primary}, {0, 0, 1280, 720}, L::PerMonitor, {0, 0, 1280, 720}, true},
        {"two side by side, the primary first", {primary, right}, {0, 0, 2304, 768}, L::PerMonitor,
         {0, 0, 1280, 720}, true},
        {"the primary right of another", {primary, left}, {-1024, 0, 1280, 768}, L::PerMonitor,
         {1024, 0, 2304, 720}, true},
        {"the primary right of another, primary layout", {primary, left}, {-1024, 0, 1280, 768}, L::Primary,
         {1024, 0, 2304, 720}, true},
        {"span: one view over both, the overlays on the primary's part", {primary, left}, {-1024, 0, 1280, 768},
         L::Span, {1024, 0, 2304, 720}, false},
        {"span with a monitor left of and above the primary", {primary, aboveLeft}, {-1280, -200, 1280, 824},
         L::Span, {1280, 200, 2560, 920}, false},
        {"a draw area reaching half into the primary", {primary, right}, {640, 0, 2304, 768}, L::PerMonitor,
         {0, 0, 640, 720}, true},
        {"a draw area on the other monitor alone: the whole buffer", {primary, right}, {1280, 0, 2304, 768},
         L::PerMonitor, {0, 0, 1024, 768}, true},
    };
    for (const AreaCase& c : cases) {
        // OverlayAreaFor takes no layout, so each layout of the same monitors and draw area must
        // give the same area. Only the views below depend on the layout.
        const RECT got = OverlayAreaFor(c.Monitors, c.DrawArea);
        EXPECT_TRUE(EqualRect(&got, &c.Area)) << c.Name << ": got " << Text(got) << ", expected " << Text(c.Area);
        const std::vector<MonitorView> views = LayoutMonitorViews(c.Monitors, c.DrawArea, c.Layout);
        // ASSERT ends the test here because front() on an empty vector would be undefined.
        ASSERT_FALSE(views.empty()) << c.Name;
        // Comparing against FALSE turns the Win32 BOOL into a bool that can be compared with the
        // field.
        EXPECT_EQ(c.FirstViewIsIt, EqualRect(&got, &views.front().Area) != FALSE)
            << c.Name << ": first view " << Text(views.front().Area);
        RECT inside;
        // The intersection equals got only when got lies entirely within the first view.
        EXPECT_TRUE(IntersectRect(&inside, &got, &views.front().Area) && EqualRect(&inside, &got))
            << c.Name << ": the overlays lie inside the first view";
    }
}

struct FpsCase {
    RECT Area;
    UINT Dpi;
    RECT Expected;
};

// The offsets from the area's top-left corner are 100,42 to 230,280 at 96 dpi and scale with dpi,
// for example 150,63 to 345,420 at 144. The area's size plays no part: at 192 dpi, 1024+200 gives
// 1224.
TEST(OverlayPlacement, FrameRateTextKeepsItsPlaceFromTheAreasCornerAtEachScale)
{
    const FpsCase cases[] = {
        {{0, 0, 1280, 720}, 96, {100, 42, 230, 280}},
        {{1024, 0, 2304, 720}, 96, {1124, 42, 1254, 280}},
        {{1280, 200, 2560, 920}, 96, {1380, 242, 1510, 480}},
        {{0, 0, 1920, 1080}, 144, {150, 63, 345, 420}},
        {{1024, 0, 3584, 1440}, 192, {1224, 84, 1484, 560}},
    };
    for (const FpsCase& c : cases) {
        const RECT got = FpsRectIn(c.Area, c.Dpi);
        EXPECT_TRUE(EqualRect(&got, &c.Expected))
            << Text(c.Area) << " at " << c.Dpi << " dpi: got " << Text(got) << ", expected " << Text(c.Expected);
    }
}

struct CaptionCase {
    RECT Area;
    RECT Expected;
};

// The caption depends on the area's size. A 1280-wide area gives a caption 826 wide, and a
// 1024-wide area gives one 662 wide.
TEST(OverlayPlacement, CaptionIsLowInTheMiddleOfTheArea)
{
    const CaptionCase cases[] = {
        {{0, 0, 1280, 720}, {227, 556, 1053, 679}},
        {{1024, 0, 2304, 720}, {1251, 556, 2077, 679}},
        {{1280, 200, 2560, 920}, {1507, 756, 2333, 879}},
        {{0, 0, 1024, 768}, {181, 593, 843, 724}},
        {{-1920, 0, 0, 1080}, {-1579, 834, -341, 1019}},
    };
    for (const CaptionCase& c : cases) {
        const RECT got = CaptionRectIn(c.Area);
        EXPECT_TRUE(EqualRect(&got, &c.Expected))
            << Text(c.Area) << ": got " << Text(got) << ", expected " << Text(c.Expected);
        // Centres are compared with integer division, which also holds for negative coordinates:
        // (-1920+0)/2 and (-1579-341)/2 are both -960.
        EXPECT_EQ((c.Area.left + c.Area.right) / 2, (got.left + got.right) / 2) << Text(c.Area) << ": centred";
        // The top must be strictly below the area's midline.
        EXPECT_GT(got.top, (c.Area.top + c.Area.bottom) / 2) << Text(c.Area) << ": in the lower half";
        EXPECT_LE(got.bottom, c.Area.bottom) << Text(c.Area);
    }
}

}  // namespace
