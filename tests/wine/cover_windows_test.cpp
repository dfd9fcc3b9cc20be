// The cover test over real top-level windows of this process.
#include <windows.h>
#include <gtest/gtest.h>

#include <mmsystem.h>

#include "app/cover_check.h"
#include "app/frame_loop.h"
#include "app/skyvane_state.h"

namespace {

const wchar_t ProbeClass[] = L"SkyvaneCoverProbe";

void RegisterProbeClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = ProbeClass;
    RegisterClassW(&windowClass);
    registered = true;
}

struct Probe {
    HWND Window = nullptr;
    HWND Owner = nullptr;
    ~Probe()
    {
        if (Window != nullptr)
            DestroyWindow(Window);
        if (Owner != nullptr)
            DestroyWindow(Owner);
    }
};

enum class Kind { Plain, Invisible, Tool, Minimised, Owned };

void MakeProbe(Probe& probe, Kind kind, RECT r)
{
    RegisterProbeClass();
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    HWND owner = nullptr;
    if (kind == Kind::Tool)
        exStyle |= WS_EX_TOOLWINDOW;
    if (kind == Kind::Owned) {
        probe.Owner = CreateWindowExW(0, ProbeClass, L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        owner = probe.Owner;
    }
    probe.Window = CreateWindowExW(exStyle, ProbeClass, L"probe", style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, probe.Window);
    if (kind != Kind::Invisible)
        ShowWindow(probe.Window, kind == Kind::Minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
}

bool DesktopCoveredByTopLevelWindows()
{
    g_app.frame.BestCoverWidth = 0;
    g_app.frame.BestCoverHeight = 0;
    EnumWindows(CoveringWindowTest, 0);
    return g_app.frame.BestCoverWidth > 0 && g_app.frame.BestCoverHeight > 0;
}

class CoverWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSkyvaneState();
        g_app.mode.Mode = ProgramMode::Running;
        g_app.graphics.DisplayWidth = 1000;
        g_app.graphics.DisplayHeight = 600;
        ASSERT_FALSE(DesktopCoveredByTopLevelWindows()) << "some other window already covers the display";
    }
};

TEST_F(CoverWindows, RealWindowsCountByTheirSizeAndKind)
{
    // Display 1000 x 600: the thresholds are 900 and 540 pixels.
    const struct {
        const char* Name;
        Kind WindowKind;
        RECT Rect;
        bool Covers;
    } cases[] = {
        {"exactly nine tenths wide", Kind::Plain, {0, 0, 900, 600}, false},
        {"one pixel wider", Kind::Plain, {0, 0, 901, 600}, true},
        {"exactly nine tenths high", Kind::Plain, {0, 0, 1000, 540}, false},
        {"one pixel higher", Kind::Plain, {0, 0, 1000, 541}, true},
        {"invisible", Kind::Invisible, {0, 0, 1000, 600}, false},
        {"tool window", Kind::Tool, {0, 0, 1000, 600}, false},
        {"minimised", Kind::Minimised, {0, 0, 1000, 600}, false},
        {"owned", Kind::Owned, {0, 0, 1000, 600}, false},
        {"wholly outside the display", Kind::Plain, {1000, 0, 2000, 600}, false},
    };
    for (const auto& c : cases) {
        Probe probe;
        MakeProbe(probe, c.WindowKind, c.Rect);
        EXPECT_EQ(c.Covers, DesktopCoveredByTopLevelWindows()) << c.Name;
    }
}

TEST_F(CoverWindows, CoverCheckSlowsDownWhileCoveredAndRecoversWhenFree)
{
    Probe probe;
    MakeProbe(probe, Kind::Plain, {0, 0, 1000, 600});
    for (int frame = 1; frame <= 50; ++frame)
        EXPECT_EQ(0u, CoverCheck());
    EXPECT_FALSE(g_app.frame.DesktopCovered) << "no check before the 51st frame";
    EXPECT_EQ(1000u, CoverCheck()) << "a covered frame lasts a second";
    EXPECT_TRUE(g_app.frame.DesktopCovered);
    EXPECT_EQ(1u, g_app.frame.CoveredSeconds);

    DestroyWindow(probe.Window);
    probe.Window = nullptr;
    EXPECT_EQ(0u, CoverCheck());
    EXPECT_FALSE(g_app.frame.DesktopCovered) << "the next frame's check sees the desktop free";
    EXPECT_EQ(0u, g_app.frame.CoverCheckCount);
    EXPECT_EQ(1u, g_app.frame.CoveredSeconds) << "covered time is kept toward the switch-off";
}

TEST_F(CoverWindows, CoveredFrameLastsASecondWithoutHoldingTheThread)
{
    Probe probe;
    MakeProbe(probe, Kind::Plain, {0, 0, 1000, 600});
    g_app.frame.CoverCheckCount = 50;
    const DWORD before = timeGetTime();
    RunFrame();
    EXPECT_LT(timeGetTime() - before, 1000u) << "the frame returns at once; the loop does the waiting";
    EXPECT_TRUE(g_app.frame.DesktopCovered);
    EXPECT_GE(g_app.frame.FrameTime, 1000u) << "its time counts the covered second";
    EXPECT_GT(TimeToNextFrame(), 0u);

    DestroyWindow(probe.Window);
    probe.Window = nullptr;
    RunFrame();
    EXPECT_FALSE(g_app.frame.DesktopCovered);
    EXPECT_GE(g_app.frame.FrameTime, 20u);
    EXPECT_LT(g_app.frame.FrameTime, 1000u);
}

TEST_F(CoverWindows, IdleCursorSwitchesOffOnlyWithShutSlowDown)
{
    for (bool shutSlowDown : {false, true}) {
        ResetSkyvaneState();
        g_app.mode.Mode = ProgramMode::Running;
        g_app.graphics.DisplayWidth = 1000;
        g_app.graphics.DisplayHeight = 600;
        g_app.desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
        g_app.settings.ShutSlowDown = shutSlowDown;
        g_app.frame.CursorPos = {300, 200};
        g_app.frame.FrameClock = 5000;
        g_app.frame.CoverCheckCount = 50;
        CoverCheck();  // the cursor moved: idle time starts at 5000
        g_app.frame.FrameClock = 5000 + 180001;
        g_app.frame.CoverCheckCount = 50;
        CoverCheck();
        EXPECT_EQ(shutSlowDown, SwitchedOff(g_app.mode)) << "ShutSlowDown " << shutSlowDown;
    }
}

}  // namespace
