// Screen saver mode on every monitor, as a Skyvane started for the screen
// saver shows it: the host window over the whole desktop, a view per
// monitor in the frame its device drew (read back), the cursor hidden, and
// a cursor move on a monitor other than the primary ending the run. Holds
// for whatever monitors tools/monitors_test.sh gives, two or more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/host_window.h"
#include "app/mode_changes.h"
#include "app/program_mode.h"
#include "app/skyvane_state.h"
#include "render/desktop_edges.h"
#include "render/display_monitors.h"
#include "render/frame_step.h"
#include "render/scene_drawing.h"
#include "tests/support/desktop_session.h"
#include "tests/support/program_in_process.h"
#include "tests/support/standin_shell.h"
#include "tests/support/view_frames.h"

namespace {

bool CursorShowing()
{
    CURSORINFO info = {};
    info.cbSize = sizeof(info);
    return GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING) != 0;
}

RECT ClientOnScreen(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// One turn of the program's loop: the waiting messages, then a frame.
void RunLoopOnce()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ActOnFrameFindings(RunFrame());
}

POINT CentreOf(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class EveryMonitorScreenSaver : public ::testing::Test {
protected:
    void SetUp() override
    {
        monitors_ = ListDisplayMonitors();
        ASSERT_GE(monitors_.size(), 2u) << "run under tools/monitors_test.sh";
        desktop_ = DesktopBounds(monitors_);
        mesh_ = WriteSquareScene(L"saver");
    }
    void TearDown() override
    {
        // The run ends as the user ends it, which also shows the cursor again.
        if (InScreenSaver(g_app.mode))
            ChangeMode(ModeEvent::ScreenSaverLeft);
        ReleaseProgramGraphics(true);
        if (g_app.shell.HostWindow != nullptr)
            DestroyWindow(g_app.shell.HostWindow);
        // The run's end asked the message loop to leave; this is no loop.
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        ResetSkyvaneState();
    }

    // Started with "/s": straight into screen saver mode once start-up is
    // over, the cursor resting on the primary.
    void StartForScreenSaver()
    {
        const POINT resting = CentreOf(monitors_[0].Rect);
        ASSERT_TRUE(MoveCursorTo(resting, 3000)) << "the cursor did not come to rest";
        ResetSkyvaneState();
        g_app.shell.Instance = GetModuleHandleW(nullptr);
        g_app.desktop.RootDesktopWindow = GetDesktopWindow();
        g_app.settings.GraphicsQuality = 1;
        g_app.CurrentWallpaperPath = mesh_;
        g_app.shell.HostWindow = CreateHostWindow(g_app.shell.Instance);
        ASSERT_NE(nullptr, g_app.shell.HostWindow);
        g_app.shell.Mode = RunMode::ScreenSaver;
        g_app.mode = StartingMode(RunMode::ScreenSaver);
        EndStartup();
        ASSERT_TRUE(InScreenSaver(g_app.mode)) << ModeName(g_app.mode.Mode);
        ASSERT_NE(nullptr, g_app.graphics.Device) << "no device for the screen saver";
    }

    std::vector<DisplayMonitor> monitors_;
    RECT desktop_ = {};
    std::wstring mesh_;
};

TEST_F(EveryMonitorScreenSaver, TheSceneCoversEveryMonitorInAViewOfItsOwn)
{
    StartForScreenSaver();
    ASSERT_FALSE(HasFatalFailure());
    HWND host = g_app.shell.HostWindow;
    EXPECT_TRUE(IsWindowVisible(host));
    EXPECT_NE(0, GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_TOPMOST) << "over every other window";
    const RECT client = ClientOnScreen(host);
    EXPECT_TRUE(EqualRect(&client, &desktop_)) << "the window shows " << client.left << "," << client.top << "-"
                                               << client.right << "," << client.bottom << ", not the whole desktop";
    EXPECT_FALSE(CursorShowing()) << "the cursor stays hidden";

    FaceTheSquare();
    g_app.frame.FrameTime = 20;
    RenderParts parts = ProgramRender();
    AdvanceFrame(parts, ProgramFrame());
    DrawPicture(parts);
    const Frame frame(g_app.graphics.Device);
    ASSERT_TRUE(frame.Valid());
    EXPECT_EQ(static_cast<UINT>(desktop_.right - desktop_.left), frame.Width()) << "one buffer over every monitor";
    EXPECT_EQ(static_cast<UINT>(desktop_.bottom - desktop_.top), frame.Height());
    EXPECT_EQ(monitors_.size(), g_app.graphics.Views.size());
    for (size_t i = 0; i < monitors_.size(); ++i) {
        RECT inBuffer = monitors_[i].Rect;
        OffsetRect(&inBuffer, -desktop_.left, -desktop_.top);
        const std::string where = "monitor " + std::to_string(i + 1);
        ExpectSquareCentredIn(frame, inBuffer, where.c_str());
    }
}

TEST_F(EveryMonitorScreenSaver, ACursorMoveOnAnotherMonitorEndsIt)
{
    StartForScreenSaver();
    ASSERT_FALSE(HasFatalFailure());
    for (int turn = 0; turn < 5; ++turn)
        RunLoopOnce();
    ASSERT_TRUE(InScreenSaver(g_app.mode)) << "ended before the cursor moved";

    const POINT elsewhere = CentreOf(monitors_[1].Rect);
    ASSERT_NE(MonitorFromPoint(elsewhere, MONITOR_DEFAULTTONULL), MonitorFromPoint(CentreOf(monitors_[0].Rect),
                                                                                  MONITOR_DEFAULTTONULL));
    SetCursorPos(elsewhere.x, elsewhere.y);
    EXPECT_TRUE(WaitFor(
        [] {
            RunLoopOnce();
            return !InScreenSaver(g_app.mode);
        },
        5000))
        << "still in " << ModeName(g_app.mode.Mode);
    EXPECT_EQ(ProgramMode::Exiting, g_app.mode.Mode) << "started for the screen saver: the program ends";
    EXPECT_TRUE(CursorShowing()) << "the cursor back";
}

}  // namespace
