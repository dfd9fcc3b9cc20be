/*
 * Checks the pure covering rules: whether a window covers a monitor, whether the windows cover
 * every monitor, and which windows may count. It also checks how a FrameLoopState carried from
 * frame to frame paces the cover check, picks the tray icon and sleep, counts covered checks
 * towards a switch-off, and times an idle cursor. Each loop test starts from a default
 * FrameLoopState and relies on the order of its calls, since every call reads and updates that
 * state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/cover_check.h"
#include "app/monitor_cover.h"
#include "resources/resource_ids.h"

namespace {

// One window against one monitor, with whether it is expected to cover it.
struct RectCase {
    const char* Name;
    RECT Window;
    bool Covers;
};

// Both exact nine-tenths cases refuse, so more than nine tenths is needed. Only the part inside
// the monitor counts: the window from -200 to 1700 is 1900 wide but has just 1700 pixels inside,
// under 1728, and a full-size window on the next monitor has none.
TEST(CoverRules, WindowCoversWhenMoreThanNineTenthsOfBothSidesAreInside)
{
    // One monitor of 1920 x 1080: the thresholds are 1728 and 972 pixels.
    const RECT monitor = {0, 0, 1920, 1080};
    const RectCase cases[] = {
        {"exactly nine tenths wide", {0, 0, 1728, 1080}, false},
        {"one pixel wider", {0, 0, 1729, 1080}, true},
        {"exactly nine tenths high", {0, 0, 1920, 972}, false},
        {"one pixel higher", {0, 0, 1920, 973}, true},
        {"maximised with borders past the edges", {-8, -8, 1928, 1088}, true},
        {"wholly on a monitor to the right", {1920, 0, 3840, 1080}, false},
        {"wholly on a monitor to the left", {-1920, 0, 0, 1080}, false},
        {"mostly on the left monitor", {-200, 0, 1700, 1080}, false},
        {"small window", {100, 100, 900, 700}, false},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(c.Covers, WindowCoversMonitor(c.Window, monitor)) << c.Name;
        // One monitor and one window must give the same answer through the desktop-wide rule.
        EXPECT_EQ(c.Covers, EveryMonitorCovered({monitor}, {c.Window})) << c.Name;
    }
}

// The table shows that one window may cover two monitors, that a single uncovered monitor is
// enough to refuse, and that an empty monitor list never counts as covered.
TEST(CoverRules, TheDesktopIsCoveredOnlyWhenEveryMonitorIsCovered)
{
    // Primary 1280 x 720 at the origin; the others beside, left of (negative
    // origin), above, or turned upright.
    const RECT primary = {0, 0, 1280, 720};
    const RECT right = {1280, 0, 2304, 768};
    const RECT left = {-1024, 0, 0, 768};
    const RECT above = {0, -1080, 1920, 0};
    const RECT portrait = {1280, -200, 2360, 1720};
    // Each maximised rectangle is its monitor grown by 8 pixels on every side.
    const RECT maxPrimary = {-8, -8, 1288, 728};
    const RECT maxRight = {1272, -8, 2312, 776};
    const RECT maxLeft = {-1032, -8, 8, 776};
    const RECT maxAbove = {-8, -1088, 1928, 8};
    const RECT maxPortrait = {1272, -208, 2368, 1728};
    // Inside the primary this is 1280 x 720 and inside the right monitor 1024 x 768, so it wholly
    // covers both.
    const RECT acrossBoth = {0, 0, 2304, 768};
    struct Case {
        const char* Name;
        std::vector<RECT> Monitors;
        std::vector<RECT> Windows;
        bool Covered;
    };
    // The landscape-sized window is 1600 high on the 1920-high portrait monitor; 1600 is under
    // 1728, nine tenths of 1920, so it does not cover.
    const Case cases[] = {
        {"one monitor, maximised window", {primary}, {maxPrimary}, true},
        {"one monitor, no window", {primary}, {}, false},
        {"two monitors, maximised on the primary only", {primary, right}, {maxPrimary}, false},
        {"two monitors, maximised on the second only", {primary, right}, {maxRight}, false},
        {"two monitors, one maximised window on each", {primary, right}, {maxRight, maxPrimary}, true},
        {"two monitors, one window stretched over both", {primary, right}, {acrossBoth}, true},
        {"a monitor left of the primary, only it covered", {primary, left}, {maxLeft}, false},
        {"a monitor left of the primary, both covered", {primary, left}, {maxLeft, maxPrimary}, true},
        {"a monitor above, both covered", {primary, above}, {maxPrimary, maxAbove}, true},
        {"a portrait monitor, only the primary covered", {primary, portrait}, {maxPrimary}, false},
        {"a portrait monitor, both covered", {primary, portrait}, {maxPrimary, maxPortrait}, true},
        {"a landscape-sized window on a portrait monitor", {portrait}, {{1280, -200, 2360, 1400}}, false},
        {"three monitors, two covered", {left, primary, right}, {maxLeft, maxRight}, false},
        {"three monitors, all covered", {left, primary, right}, {maxLeft, maxRight, maxPrimary}, true},
        {"no monitors reported", {}, {maxPrimary}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Covered, EveryMonitorCovered(c.Monitors, c.Windows)) << c.Name;
}

TEST(CoverRules, OnlyVisibleUnownedNormalWindowsMayCover)
{
    struct Case {
        const char* Name;
        CoverWindowFacts Facts;
        bool MayCover;
    };
    // The facts are visible, tool window, minimised and owned, in that order; the last case adds a
    // fifth for the shell's desktop, left at its default elsewhere. Only visible with every other
    // fact false may cover.
    const Case cases[] = {
        {"plain visible window", {true, false, false, false}, true},
        {"invisible", {false, false, false, false}, false},
        {"tool window", {true, true, false, false}, false},
        {"minimised", {true, false, true, false}, false},
        {"owned", {true, false, false, true}, false},
        {"the shell's desktop, a plain window", {true, false, false, false, true}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.MayCover, WindowMayCover(c.Facts)) << c.Name;
}

// A fresh state is not due for 50 calls and is due on the 51st; a covered result makes the very
// next call due, and a free result goes back to the long interval.
TEST(CoverRules, CheckRunsOnEvery51stFrameWhileFreeAndEveryFrameWhileCovered)
{
    FrameLoopState frame;
    for (int i = 1; i <= 50; ++i)
        ASSERT_FALSE(CoverCheckDue(frame)) << "frame " << i;
    EXPECT_TRUE(CoverCheckDue(frame));

    // The second argument is the covered result, the third whether a mode switch is running.
    RecordCoverResult(frame, true, false);
    EXPECT_TRUE(CoverCheckDue(frame)) << "covered: the next frame checks again";
    RecordCoverResult(frame, false, false);
    EXPECT_FALSE(CoverCheckDue(frame)) << "free again: back to every 51st frame";
}

TEST(CoverRules, TrayIconFollowsTheCoveredStateOnlyOnChange)
{
    FrameLoopState frame;
    // A TrayIcon of 0 leaves the icon as it is; a free result on a fresh state gives 0, so a fresh
    // state counts as free.
    EXPECT_EQ(0, RecordCoverResult(frame, false, false).TrayIcon);
    CoverOutcome first = RecordCoverResult(frame, true, false);
    EXPECT_EQ(IDI_COVERED, first.TrayIcon);
    EXPECT_EQ(1000u, first.SleepMs) << "a covered frame waits a second";
    // Repeating the same result sets no icon; only a change of covered state does.
    EXPECT_EQ(0, RecordCoverResult(frame, true, false).TrayIcon);
    CoverOutcome freed = RecordCoverResult(frame, false, false);
    EXPECT_EQ(IDI_RUNNING, freed.TrayIcon);
    EXPECT_EQ(0u, freed.SleepMs);
    EXPECT_EQ(0, RecordCoverResult(frame, false, false).TrayIcon);
}

// Covered checks add up across free ones: 100, then 80, then covered check number 181 brings
// SwitchOff, so 180 are allowed.
TEST(CoverRules, CoveredPeriodsAddUpToOneSwitchOffAtThe181stCoveredCheck)
{
    FrameLoopState frame;
    int covered = 0;
    // Returns the running number of the covered check that brought a switch-off, or 0 if none did
    // within count checks.
    auto coveredChecks = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ++covered;
            if (RecordCoverResult(frame, true, false).SwitchOff)
                return covered;
        }
        return 0;
    };
    EXPECT_EQ(0, coveredChecks(100));
    RecordCoverResult(frame, false, false);
    EXPECT_EQ(0, coveredChecks(80));
    RecordCoverResult(frame, false, false);
    EXPECT_EQ(181, coveredChecks(5)) << "the switch-off comes with covered check number 181";
    EXPECT_EQ(0u, frame.CoveredSeconds) << "the count starts again after a switch-off";
}

TEST(CoverRules, NoSwitchOffWhileAModeSwitchRunsButTheCountStillRestarts)
{
    FrameLoopState frame;
    // With 180 already counted, this check is number 181 and would switch off, but a running mode
    // switch stops that and only restarts the count.
    frame.CoveredSeconds = 180;
    CoverOutcome outcome = RecordCoverResult(frame, true, true);
    EXPECT_FALSE(outcome.SwitchOff);
    EXPECT_EQ(0u, frame.CoveredSeconds);
}

// The first call counts as movement and starts the idle time. A running switch holds back expiry
// without restarting it, so the next call at the same clock expires.
TEST(CoverRules, IdleCursorExpiresAfterThreeMinutesWithoutMovement)
{
    struct Step {
        POINT Cursor;
        DWORD Clock;
        bool SwitchInProgress;
        bool Expired;
    };
    const Step steps[] = {
        {{10, 10}, 1000, false, false},      // moved: the idle time starts here
        {{10, 10}, 181000, false, false},    // exactly 180000 ms still
        {{10, 10}, 181001, true, false},     // over, but a switch is running
        {{10, 10}, 181001, false, true},     // over
        {{11, 10}, 181002, false, false},    // moved again
        {{11, 10}, 361002, false, false},
        {{11, 10}, 361003, false, true},
    };
    FrameLoopState frame;
    int index = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(step.Expired, IdleCursorExpired(frame, step.Cursor, step.Clock, step.SwitchInProgress))
            << "step " << index;
        ++index;
    }
}

TEST(CoverRules, IdleTimeIsMeasuredWithUnsignedWrapAroundOfTheClock)
{
    FrameLoopState frame;
    // This call only records the cursor and the clock, 0xFFFFF000, which is 4096 ms short of the
    // wrap.
    IdleCursorExpired(frame, {5, 5}, 0xFFFFF000u, false);
    // 0xFFFFF000 + 180000 wraps to 175904; taken as an unsigned DWORD difference the idle time is
    // still exactly 180000, not yet over.
    EXPECT_FALSE(IdleCursorExpired(frame, {5, 5}, 0xFFFFF000u + 180000u, false));
    EXPECT_TRUE(IdleCursorExpired(frame, {5, 5}, 0xFFFFF000u + 180001u, false));
}

}  // namespace
