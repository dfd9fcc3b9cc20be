/*
 * Checks the frame loop's timing and look rules: how long to sleep so a frame lasts at least 20
 * ms, how long to wait for the next frame given tick counts, the fill and blend states and
 * duration of each of the four mesh-mode phases, and when a phase moves on. The phase test calls
 * AdvanceMeshModePhase again and again on one FrameLoopState, so each step starts from the
 * reference and period that the previous change left.
 */
#include <gtest/gtest.h>

#include "app/frame_loop.h"

namespace {

TEST(FrameLoopRules, AFrameLastsAtLeastTwentyMilliseconds)
{
    const struct {
        DWORD Elapsed;
        DWORD Sleep;
    } cases[] = {{0, 20}, {5, 15}, {19, 1}, {20, 0}, {35, 0}, {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Sleep, FrameSleepFor(c.Elapsed)) << "elapsed " << c.Elapsed;
}

// The wait is FrameTime minus the unsigned difference Now - FrameClock, and 0 once that difference
// reaches FrameTime. For example, 1200 - 1000 = 200 leaves 803 of 1003. Across the wrap, 5 -
// 0xFFFFFFF6 is 15, leaving 5. A FrameClock later than Now gives a huge difference and so a wait
// of 0.
TEST(FrameLoopRules, NextFrameIsDueWhenTheFrameHasRunItsTime)
{
    const struct {
        const char* Name;
        DWORD Now, FrameClock, FrameTime, Wait;
    } cases[] = {
        {"just drawn", 1000, 1000, 20, 20},
        {"part way", 1012, 1000, 20, 8},
        {"one to go", 1019, 1000, 20, 1},
        {"due", 1020, 1000, 20, 0},
        {"late", 1500, 1000, 20, 0},
        {"covered frame", 1200, 1000, 1003, 803},
        {"across the clock's wrap", 5, 0xFFFFFFF6u, 20, 5},
        {"long switched off", 1000, 2000, 20, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Wait, NextFrameWait(c.Now, c.FrameClock, c.FrameTime)) << c.Name;
}

// Phases 0 and 2 share one look; phases 1 and 3 last half as long.
TEST(FrameLoopRules, MeshModeLooksPerPhase)
{
    const struct {
        DWORD Phase;
        D3DFILLMODE Fill;
        D3DBLEND Source;
        D3DBLEND Destination;
        DWORD Period;
    } cases[] = {
        {0, D3DFILL_SOLID, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 40000},
        {1, D3DFILL_WIREFRAME, D3DBLEND_SRCCOLOR, D3DBLEND_ONE, 20000},
        {2, D3DFILL_SOLID, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 40000},
        {3, D3DFILL_SOLID, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR, 20000},
    };
    for (const auto& c : cases) {
        const MeshModeLook look = MeshModeLookFor(c.Phase);
        EXPECT_EQ(c.Fill, look.Look.FillMode) << "phase " << c.Phase;
        EXPECT_EQ(c.Source, look.Look.SourceBlend) << "phase " << c.Phase;
        EXPECT_EQ(c.Destination, look.Look.DestinationBlend) << "phase " << c.Phase;
        EXPECT_EQ(c.Period, look.Period) << "phase " << c.Phase;
    }
}

TEST(FrameLoopRules, MeshModeCycleChangesPhaseWhenItsPeriodIsOver)
{
    FrameLoopState frame;
    frame.MeshModeReference = 999;  // loaded at clock 1000
    // A difference equal to the period does not count as over; the phase changes only one tick
    // later.
    EXPECT_FALSE(AdvanceMeshModePhase(frame, 999 + 40000));
    ASSERT_TRUE(AdvanceMeshModePhase(frame, 999 + 40001)) << "first change 40 s after start";
    EXPECT_EQ(1u, frame.MeshModePhase);
    EXPECT_EQ(20000u, frame.MeshModePeriod);
    EXPECT_EQ(999u + 40000u, frame.MeshModeReference) << "restarted at clock - 1";

    // After phase 1 the cycle runs 2, 3, 0 and back to 1, and each change needs its own period to
    // pass strictly.
    const DWORD expected[] = {2, 3, 0, 1};
    for (DWORD phase : expected) {
        const DWORD reference = frame.MeshModeReference;
        const DWORD period = frame.MeshModePeriod;
        EXPECT_FALSE(AdvanceMeshModePhase(frame, reference + period)) << "not yet at phase " << phase;
        ASSERT_TRUE(AdvanceMeshModePhase(frame, reference + period + 1));
        EXPECT_EQ(phase, frame.MeshModePhase);
    }
}

}  // namespace
