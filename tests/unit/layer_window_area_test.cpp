// Where Skyvane's window goes inside its parent in the shell's tree, for
// each monitor layout, over tables of parents and primary monitors.
#include <gtest/gtest.h>

#include "desktop/layer_window_area.h"

namespace {

// Parent and Primary share one coordinate space; Expected is the rectangle for the layer window in
// that space.
struct AreaCase {
    const char* Name;
    RECT Parent;
    RECT Primary;
    MonitorLayoutSetting Layout;
    RECT Expected;
};

// Per-monitor and span layouts take the whole parent. The primary layout takes the part of the
// parent that the primary covers, so 0,1080-1920,2160 is cut to 0,1080-1920,1800. It falls back to
// the whole parent when that part is empty, as with a primary outside the parent or an empty
// primary.
const AreaCase AreaCases[] = {
    {"per: the whole parent, over both monitors", {0, 0, 2304, 768}, {0, 0, 1280, 720},
     MonitorLayoutSetting::PerMonitor, {0, 0, 2304, 768}},
    {"span: the whole parent", {0, 0, 2304, 768}, {0, 0, 1280, 720}, MonitorLayoutSetting::Span, {0, 0, 2304, 768}},
    {"primary, the left monitor: its part alone", {0, 0, 2304, 768}, {0, 0, 1280, 720},
     MonitorLayoutSetting::Primary, {0, 0, 1280, 720}},
    {"primary right of another monitor: offset in the parent", {0, 0, 2304, 768}, {1024, 0, 2304, 720},
     MonitorLayoutSetting::Primary, {1024, 0, 2304, 720}},
    {"primary below another, taller than the parent reaches", {0, 0, 1920, 1800}, {0, 1080, 1920, 2160},
     MonitorLayoutSetting::Primary, {0, 1080, 1920, 1800}},
    {"primary, one monitor: the whole parent", {0, 0, 1280, 720}, {0, 0, 1280, 720}, MonitorLayoutSetting::Primary,
     {0, 0, 1280, 720}},
    {"primary outside the parent: the whole parent", {0, 0, 1280, 720}, {1280, 0, 2560, 720},
     MonitorLayoutSetting::Primary, {0, 0, 1280, 720}},
    {"primary unknown (empty): the whole parent", {0, 0, 2304, 768}, {0, 0, 0, 0}, MonitorLayoutSetting::Primary,
     {0, 0, 2304, 768}},
};

TEST(LayerWindowArea, EachLayoutCoversItsPartOfTheParent)
{
    for (const AreaCase& c : AreaCases) {
        // Each case runs through LayerWindowArea alone, with no window or monitor queried.
        const RECT area = LayerWindowArea(c.Parent, c.Primary, c.Layout);
        EXPECT_TRUE(EqualRect(&area, &c.Expected))
            << c.Name << ": got " << area.left << "," << area.top << "-" << area.right << "," << area.bottom;
    }
}

}  // namespace
