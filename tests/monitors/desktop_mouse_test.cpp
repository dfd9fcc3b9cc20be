// The wheel and the wheel button over the empty desktop of every monitor,
// through the program's own mouse pass and the real DirectInput mouse, fed
// through the system's input queue. Holds for whatever monitors
// tools/monitors_test.sh gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/skyvane_state.h"
#include "desktop/mouse_pass.h"
#include "input/mouse.h"
#include "render/display_monitors.h"
#include "tests/support/desktop_session.h"
#include "tests/support/standin_shell.h"

namespace {

class EveryMonitorMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        monitors_ = ListDisplayMonitors();
        ASSERT_GE(monitors_.size(), 2u) << "run under tools/monitors_test.sh";
        ResetSkyvaneState();
        g_app.desktop.Layer = LayerKind::Classic;
        g_app.desktop.RootDesktopWindow = GetDesktopWindow();
        g_app.settings.WhelZoom = true;
        g_app.settings.WhelEyesRotate = true;
        g_app.frame.FrameTime = 20;
        ASSERT_TRUE(InitMouse(g_app.input, GetModuleHandleW(nullptr)));
    }
    void TearDown() override
    {
        mouse_event(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, 0);
        ReleaseMouse(g_app.input);
        ResetSkyvaneState();
    }
    // One frame's mouse pass with the cursor where it is.
    static bool Pass()
    {
        GetCursorPos(&g_app.frame.CursorPos);
        return DesktopMousePass(ProgramMousePass());
    }

    std::vector<DisplayMonitor> monitors_;
};

// Inside each monitor, by its corners: where only that monitor is.
POINT Inside(const RECT& r, int corner)
{
    const LONG x = corner % 2 == 0 ? r.left + 10 : r.right - 10;
    const LONG y = corner / 2 == 0 ? r.top + 10 : r.bottom - 10;
    return {x, y};
}

TEST_F(EveryMonitorMouse, TheWheelAndTheWheelButtonWorkOverTheEmptyDesktopOfAnyMonitor)
{
    for (size_t i = 0; i < monitors_.size(); ++i) {
        for (int corner = 0; corner < 4; ++corner) {
            const POINT at = Inside(monitors_[i].Rect, corner);
            const std::string where = "monitor " + std::to_string(i + 1) + " at " + std::to_string(at.x) + "," +
                                      std::to_string(at.y);
            ASSERT_TRUE(MoveCursorTo(at, 3000)) << where;
            ASSERT_EQ(GetDesktopWindow(), WindowFromPoint(at)) << where << ": not the empty desktop";
            ASSERT_TRUE(Pass()) << "the mouse cannot be read";

            const float radius = g_app.camera.Radius;
            mouse_event(MOUSEEVENTF_WHEEL, 0, 0, 120, 0);
            EXPECT_TRUE(WaitFor([&] { return Pass() && g_app.camera.Radius < radius; }, 3000))
                << where << ": the wheel did not bring the camera closer";

            mouse_event(MOUSEEVENTF_MIDDLEDOWN, 0, 0, 0, 0);
            EXPECT_TRUE(WaitFor([] { return Pass() && g_app.camera.MiddleHeld; }, 3000))
                << where << ": the wheel button did not take the eyes";
            mouse_event(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, 0);
            EXPECT_TRUE(WaitFor([] { return Pass() && !g_app.camera.MiddleHeld; }, 3000))
                << where << ": the wheel button was not let go";
        }
    }
}

}  // namespace
