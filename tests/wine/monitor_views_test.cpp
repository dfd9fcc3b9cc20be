// The views of a device on a window of the program's own, checked through
// the pixels of the frames it draws: each monitor's part of the window gets
// the scene centred and framed for its own shape.
#include <gtest/gtest.h>

#include <vector>

#include "render/display_monitors.h"
#include "app/frame_loop.h"
#include "app/skyvane_state.h"
#include "tests/support/live_wallpaper.h"
#include "tests/support/view_frames.h"

namespace {

// Requires exactly one monitor and keeps its rectangle, so the windows below can be placed
// relative to it.
class MonitorViewsOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<DisplayMonitor> monitors = ListDisplayMonitors();
        // The tests after this rely on a single monitor: every layout must then lay out the same
        // view.
        ASSERT_EQ(1u, monitors.size()) << "the test desktop has one monitor";
        monitor_ = monitors.front().Rect;
    }
    Frame FrameOn(const RECT& rect, MonitorLayoutSetting layout) { return square_.FrameOn(rect, layout); }

    RECT monitor_ = {};
    SquareOnWindow square_;
};

TEST_F(MonitorViewsOnDevice, TheBackBufferCoversTheWindowAndTheViewItsPartOnTheMonitor)
{
    // The window reaches 400 pixels left of the monitor: its client origin
    // is at a negative screen position, and only the monitor's part of it
    // shows the scene, centred on the monitor.
    const LONG w = monitor_.right - monitor_.left, h = monitor_.bottom - monitor_.top;
    // The window starts 400 pixels left of the monitor, so its client width is w + 400 and the
    // monitor's part begins at column 400 of the frame.
    const RECT window = {monitor_.left - 400, monitor_.top, monitor_.right, monitor_.bottom};
    // All three layouts are held to the same expectations, since with one monitor each must give
    // the same view.
    for (MonitorLayoutSetting layout :
         {MonitorLayoutSetting::PerMonitor, MonitorLayoutSetting::Span, MonitorLayoutSetting::Primary}) {
        const Frame frame = FrameOn(window, layout);
        ASSERT_TRUE(frame.Valid());
        EXPECT_EQ(static_cast<UINT>(w + 400), frame.Width()) << "the buffer is the window's client area";
        EXPECT_EQ(static_cast<UINT>(h), frame.Height());
        // Columns 0 to 400 lie off the monitor and must hold no scene pixel at all.
        EXPECT_TRUE(SceneBounds(frame, 0, 400).Empty()) << "nothing of the scene off the monitor";
        const PixelBounds square = SceneBounds(frame, 400, static_cast<LONG>(frame.Width()));
        ASSERT_FALSE(square.Empty());
        // For a 1280-wide monitor the square's centre must land within 2 pixels of 400 + 640 =
        // 1040.
        EXPECT_NEAR(400 + w / 2.0, square.CentreX(), 2.0) << "centred on the monitor, layout "
                                                          << static_cast<int>(layout);
        EXPECT_NEAR(h / 2.0, square.CentreY(), 2.0);
        // A width-to-height ratio within 3% of 1 shows the projection keeps the square square.
        EXPECT_NEAR(1.0, square.Width() / square.Height(), 0.03);
    }
}

TEST_F(MonitorViewsOnDevice, ASquareStaysSquareOnEveryShapeAndNarrowViewsSeeAsWideAsFourByThree)
{
    // The 4:3 shape comes first, because the loop takes the first share it sees as the reference
    // for the rest.
    const struct {
        const char* Name;
        LONG Width, Height;
    } shapes[] = {
        {"4:3", 640, 480}, {"wide", 1200, 400}, {"square", 600, 600}, {"portrait", 400, 700},
    };
    double fourByThreeShare = 0.0;
    for (const auto& shape : shapes) {
        // Each window sits 10 pixels inside the monitor's corner, so it lies wholly on the one
        // monitor.
        const RECT window = {monitor_.left + 10, monitor_.top + 10, monitor_.left + 10 + shape.Width,
                             monitor_.top + 10 + shape.Height};
        const Frame frame = FrameOn(window, MonitorLayoutSetting::PerMonitor);
        ASSERT_TRUE(frame.Valid()) << shape.Name;
        const PixelBounds square = SceneBounds(frame, 0, shape.Width);
        ASSERT_FALSE(square.Empty()) << shape.Name;
        EXPECT_NEAR(1.0, square.Width() / square.Height(), 0.03) << shape.Name << ": round stays round";
        EXPECT_NEAR(shape.Width / 2.0, square.CentreX(), 2.0) << shape.Name;
        EXPECT_NEAR(shape.Height / 2.0, square.CentreY(), 2.0) << shape.Name;
        // The share is the square's width over the window's width. A smaller share means the view
        // sees more of the scene across.
        const double share = square.Width() / shape.Width;
        // The first shape sets the reference. With integer division, 600*4/3 = 800 and 700*4/3 =
        // 933, so "square" and "portrait" are narrower than 4:3 and must keep its share, while
        // "wide" (1200 vs 533) must show a smaller one.
        if (fourByThreeShare == 0.0)
            fourByThreeShare = share;
        else if (shape.Width < shape.Height * 4 / 3)
            EXPECT_NEAR(fourByThreeShare, share, 0.03 * fourByThreeShare)
                << shape.Name << ": the square takes the share of the width it takes on a 4:3 screen";
        else
            EXPECT_LT(share, fourByThreeShare) << shape.Name << ": a wide screen sees wider still";
    }
}

}  // namespace

namespace {

class MonitorChanges : public LiveWallpaper {};

TEST_F(MonitorChanges, ScaleAndWorkAreaNoticesLayTheViewsOutOnTheNextFrame)
{
    // One frame first, so the views are laid out and not stale before any notice arrives.
    Frames(1);
    ASSERT_FALSE(g_app.graphics.ViewsStale);
    ASSERT_FALSE(g_app.graphics.Views.empty());
    // Passed as lParam with each message. WM_DPICHANGED carries a suggested window rectangle
    // there.
    RECT suggested = {0, 0, 1280, 720};
    const struct {
        const char* Name;
        UINT Message;
        WPARAM Setting;
        bool LaidOutAgain;
    } cases[] = {
        {"a monitor's scale", WM_DPICHANGED, MAKEWPARAM(144, 144), true},
        {"the work area", WM_SETTINGCHANGE, SPI_SETWORKAREA, true},
        {"the wallpaper", WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, false},
    };
    for (const auto& c : cases) {
        // Emptying the views makes the next frame's count show whether a layout ran: one view if
        // it did, still none if not.
        g_app.graphics.Views.clear();
        SendMessageW(g_app.shell.HostWindow, c.Message, c.Setting, reinterpret_cast<LPARAM>(&suggested));
        // The message alone only marks the views stale; the layout itself waits for the next
        // frame.
        EXPECT_EQ(c.LaidOutAgain, g_app.graphics.ViewsStale) << c.Name;
        Frames(1);
        EXPECT_FALSE(g_app.graphics.ViewsStale) << c.Name;
        // A scale or work-area notice yields one view for the one monitor, while the wallpaper
        // notice leaves the emptied list empty.
        EXPECT_EQ(c.LaidOutAgain ? 1u : 0u, g_app.graphics.Views.size()) << c.Name << ": one monitor, one view";
    }
}

}  // namespace
