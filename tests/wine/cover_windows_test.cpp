// The cover test over real top-level windows of this process.
#include <windows.h>
#include <gtest/gtest.h>

#include <mmsystem.h>
#include <vector>

#include "app/cover_check.h"
#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/skyvane_state.h"
#include "render/display_monitors.h"

namespace {

// Window class used only for the probe windows these tests create.
const wchar_t ProbeClass[] = L"SkyvaneCoverProbe";

// The static flag makes only the first call register the class; later calls in the same process
// return at once.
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

// Owns the probe window and, for Owned probes, its owner. The destructor destroys both, so no
// window left from one case covers the desktop in the next.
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

// Plain windows count by size alone. Each other kind adds one trait the cover check is expected to
// ignore.
enum class Kind { Plain, Invisible, Tool, Minimised, Owned };

// Creates a borderless popup over r. The kind decides the extra trait: a tool-window style, a 10
// by 10 owner at the origin, staying hidden, or being shown minimised. Shown windows are never
// activated, so the test keeps the focus.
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
    // An ASSERT in a void helper returns only from the helper: the test is marked failed but the
    // caller goes on.
    ASSERT_NE(nullptr, probe.Window);
    if (kind != Kind::Invisible)
        ShowWindow(probe.Window, kind == Kind::Minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
}

bool DesktopCoveredByTopLevelWindows()
{
    // Reads the cover state at once, without the frame counter that CoverCheck keeps.
    return DesktopCoveredNow();
}

// The one monitor of the test desktop.
RECT TheMonitor()
{
    const std::vector<DisplayMonitor> monitors = ListDisplayMonitors();
    EXPECT_EQ(1u, monitors.size()) << "the test desktop has one monitor";
    return monitors.front().Rect;
}

// Each test starts from a reset program state in Running mode. It first makes sure nothing else
// covers the display, because that would make every case look covered.
class CoverWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSkyvaneState();
        g_app.mode.Mode = ProgramMode::Running;
        ASSERT_FALSE(DesktopCoveredByTopLevelWindows()) << "some other window already covers the display";
    }
};

TEST_F(CoverWindows, RealWindowsCountByTheirSizeAndKind)
{
    // The thresholds are nine tenths of the monitor's width and height.
    const RECT m = TheMonitor();
    const LONG w = m.right - m.left, h = m.bottom - m.top;
    // Subtracting the rounded-down tenth gives the threshold. For a width of 1024 it is 1024 - 102
    // = 922: a window exactly that wide does not cover, one 923 wide does.
    const LONG nineTenthsW = w - w / 10, nineTenthsH = h - h / 10;
    const struct {
        const char* Name;
        Kind WindowKind;
        RECT Rect;
        bool Covers;
    } cases[] = {
        {"exactly nine tenths wide", Kind::Plain, {m.left, m.top, m.left + nineTenthsW, m.bottom}, false},
        {"one pixel wider", Kind::Plain, {m.left, m.top, m.left + nineTenthsW + 1, m.bottom}, true},
        {"exactly nine tenths high", Kind::Plain, {m.left, m.top, m.right, m.top + nineTenthsH}, false},
        {"one pixel higher", Kind::Plain, {m.left, m.top, m.right, m.top + nineTenthsH + 1}, true},
        {"invisible", Kind::Invisible, m, false},
        {"tool window", Kind::Tool, m, false},
        {"minimised", Kind::Minimised, m, false},
        {"owned", Kind::Owned, m, false},
        {"wholly outside the display", Kind::Plain, {m.right, m.top, m.right + w, m.bottom}, false},
    };
    // Probe is scoped to the loop body, so each case's window is destroyed before the next one is
    // made.
    for (const auto& c : cases) {
        Probe probe;
        MakeProbe(probe, c.WindowKind, c.Rect);
        EXPECT_EQ(c.Covers, DesktopCoveredByTopLevelWindows()) << c.Name;
    }
}

// CoverCheck looks at the windows only after 50 frames. The first fifty calls ask for no wait and
// leave DesktopCovered false. The 51st sees the covering window, asks for a 1000 ms wait and
// counts one covered second.
TEST_F(CoverWindows, CoverCheckSlowsDownWhileCoveredAndRecoversWhenFree)
{
    Probe probe;
    MakeProbe(probe, Kind::Plain, TheMonitor());
    for (int frame = 1; frame <= 50; ++frame)
        EXPECT_EQ(0u, CoverCheck().Wait);
    EXPECT_FALSE(g_app.frame.DesktopCovered) << "no check before the 51st frame";
    EXPECT_EQ(1000u, CoverCheck().Wait) << "a covered frame lasts a second";
    EXPECT_TRUE(g_app.frame.DesktopCovered);
    EXPECT_EQ(1u, g_app.frame.CoveredSeconds);

    // Nulling Window keeps Probe's destructor from destroying it a second time.
    DestroyWindow(probe.Window);
    probe.Window = nullptr;
    // Once covered, the check runs on the very next frame. It sees the desktop free and resets the
    // frame counter to 0, but keeps the covered seconds.
    EXPECT_EQ(0u, CoverCheck().Wait);
    EXPECT_FALSE(g_app.frame.DesktopCovered) << "the next frame's check sees the desktop free";
    EXPECT_EQ(0u, g_app.frame.CoverCheckCount);
    EXPECT_EQ(1u, g_app.frame.CoveredSeconds) << "covered time is kept toward the switch-off";
}

TEST_F(CoverWindows, CoveredFrameLastsASecondWithoutHoldingTheThread)
{
    Probe probe;
    MakeProbe(probe, Kind::Plain, TheMonitor());
    // A counter of 50 makes the first RunFrame do the real check.
    g_app.frame.CoverCheckCount = 50;
    const DWORD before = timeGetTime();
    RunFrame();
    // timeGetTime is unsigned, so the difference stays right even if the clock wraps.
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

// Both settings go through the same idle scenario. The cursor is seen at 5000, then the clock
// moves 180001 ms on, three minutes plus one, with the counter again at 50 so the second call also
// checks.
TEST_F(CoverWindows, IdleCursorSwitchesOffOnlyWithShutSlowDown)
{
    for (bool shutSlowDown : {false, true}) {
        ResetSkyvaneState();
        g_app.mode.Mode = ProgramMode::Running;
        g_app.desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
        g_app.settings.ShutSlowDown = shutSlowDown;
        g_app.frame.CursorPos = {300, 200};
        g_app.frame.FrameClock = 5000;
        g_app.frame.CoverCheckCount = 50;
        CoverCheck();  // the cursor moved: idle time starts at 5000
        g_app.frame.FrameClock = 5000 + 180001;
        g_app.frame.CoverCheckCount = 50;
        const CoverCheckResult found = CoverCheck();
        // CoverCheck only reports the expired event. ChangeMode applies it, and only with
        // ShutSlowDown on does the program switch off.
        EXPECT_FALSE(SwitchedOff(g_app.mode)) << "the check changes no mode itself";
        EXPECT_EQ(shutSlowDown, found.Expired == ModeEvent::SwitchOff) << "ShutSlowDown " << shutSlowDown;
        ChangeMode(found.Expired);
        EXPECT_EQ(shutSlowDown, SwitchedOff(g_app.mode)) << "ShutSlowDown " << shutSlowDown;
    }
}

}  // namespace
