/*
 * Checks the mouse pass's left-button rules and the wheel-zoom step. The tests drive
 * StepLeftButton frame by frame with one LeftButtonState and read both the returned actions and
 * the state it leaves behind. As the cases use it, the second argument is whether the button is
 * down, the third whether the point counts as the empty desktop, and the last the frame time in
 * milliseconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "desktop/mouse_pass.h"
#include "render/orbit_camera.h"

namespace {

// Lists the set flags in a fixed order, each word followed by a space. An empty string therefore
// means no action, and comparing strings checks exactly which actions were asked for.
std::string Describe(const LeftButtonActions& a)
{
    std::string s;
    if (a.SendRelease) s += "release ";
    if (a.ShowVeil) s += "veil ";
    if (a.SendPress) s += "press ";
    if (a.RampVeil) s += "ramp ";
    if (a.RestoreLayer) s += "restore ";
    return s;
}

TEST(MousePassRules, PressOnTheEmptyDesktopIsHandedToTheShellUnderAVeil)
{
    LeftButtonState state;
    EXPECT_EQ("release veil press ramp ", Describe(StepLeftButton(state, true, true, 20)))
        << "the release, the veil and the press again, in this order";
    EXPECT_TRUE(state.IconsVeiled);
    // The veil alpha grows by frame time times 0.3, so 20 ms gives 6 and the next 20 ms gives 12.
    EXPECT_EQ(6, state.VeilAlpha) << "the first ramp step goes from 23 down to 6";
    EXPECT_EQ("ramp ", Describe(StepLeftButton(state, true, true, 20)));
    EXPECT_EQ(12, state.VeilAlpha);
    EXPECT_EQ("ramp restore ", Describe(StepLeftButton(state, false, true, 20)))
        << "released: the last ramp step, then the layer is back";
    EXPECT_FALSE(state.IconsVeiled);
    EXPECT_EQ(0, state.VeilAlpha);
    EXPECT_EQ("", Describe(StepLeftButton(state, false, true, 20)));
}

TEST(MousePassRules, VeilRisesByThreeTenthsAMillisecondUpTo120)
{
    LeftButtonState state;
    StepLeftButton(state, true, true, 20);
    int frames = 1;
    // The first step already counted as one frame. Each further 20 ms frame adds 6, and the loop
    // counts frames for as long as a ramp is still asked for.
    while (StepLeftButton(state, true, false, 20).RampVeil)
        ++frames;
    EXPECT_EQ(20, frames) << "120 is reached after 20 frames of 20 ms";
    EXPECT_EQ(120, state.VeilAlpha);
    EXPECT_EQ("", Describe(StepLeftButton(state, true, true, 20))) << "held at the top, nothing more happens";
}

TEST(MousePassRules, VeilNeverWrapsPast255)
{
    // The sum is clamped at 255 rather than wrapping, even for the largest DWORD frame time. For
    // comparison, 30 + 20 * 0.3 gives 36.
    EXPECT_EQ(255, NextVeilAlpha(100, 1000));
    EXPECT_EQ(255, NextVeilAlpha(119, 0xFFFFFFFFu));
    EXPECT_EQ(36, NextVeilAlpha(30, 20));
    EXPECT_EQ(7, NextVeilAlpha(0, 25)) << "7.5 is truncated";
    LeftButtonState state;
    // A first frame of 1000 ms lands at 255, not 120, so 120 stops further ramping but does not
    // cut back a step that jumps past it.
    StepLeftButton(state, true, true, 1000);
    EXPECT_EQ(255, state.VeilAlpha);
}

TEST(MousePassRules, PressOnAnIconIsNotReplayedButVeilsWhenDraggedOntoTheBackground)
{
    LeftButtonState state;
    EXPECT_EQ("", Describe(StepLeftButton(state, true, false, 20))) << "a press on an icon belongs to the shell";
    EXPECT_TRUE(state.PressTracked);
    EXPECT_EQ("veil ramp ", Describe(StepLeftButton(state, true, true, 20))) << "no synthetic press";
    EXPECT_EQ("ramp restore ", Describe(StepLeftButton(state, false, true, 20)));
    EXPECT_FALSE(state.PressTracked);
}

TEST(MousePassRules, WheelZoomScalesWithFrameTime)
{
    // The change is the wheel delta over 120 times frame time times 0.0024, so one notch at 20 ms
    // is 0.048 and at 1000 ms is 2.4. A positive delta shrinks the radius.
    EXPECT_FLOAT_EQ(8.0f - 0.048f, ZoomedRadius(8.0f, 120, 20)) << "one notch at 20 ms frames";
    EXPECT_FLOAT_EQ(8.0f + 0.048f, ZoomedRadius(8.0f, -120, 20));
    EXPECT_FLOAT_EQ(8.0f - 2.4f, ZoomedRadius(8.0f, 120, 1000));
}

}  // namespace
