// Driftglass's rules: the run mode and the preview box from the command
// line, the preview's angles and frame pacing, bounded text.
#include <gtest/gtest.h>

#include <string>

#include "screensaver/bounded_text.h"
#include "screensaver/preview_rules.h"
#include "screensaver/saver_arguments.h"
#include "tests/support/test_paths.h"

namespace {

// The float constants are rounded to float precision, so the angle checks below use tolerances.
const float Pi = 3.1415927f;
const float HalfPi = 1.5707964f;

// The second character is matched case-insensitively: s means full screen, p means preview, and c
// or any other letter means none. The first character may be '/' or '-'. A leading blank moves '/'
// into second place, which gives None, and strings shorter than two characters also give None.
TEST(SaverArguments, OnlyTheSecondCharacterChoosesTheRun)
{
    const struct {
        const wchar_t* Arguments;
        SaverMode Mode;
    } cases[] = {
        {L"/s", SaverMode::FullScreen},
        {L"/S", SaverMode::FullScreen},
        {L"-s", SaverMode::FullScreen},
        {L"/s 1234", SaverMode::FullScreen},
        {L"/p 1234", SaverMode::Preview},
        {L"/P 1234", SaverMode::Preview},
        {L"/p:1234", SaverMode::Preview},
        {L"/p", SaverMode::Preview},
        {L"/c", SaverMode::None},
        {L"/c:1234", SaverMode::None},
        {L"/C 1234", SaverMode::None},
        {L"", SaverMode::None},
        {L"s", SaverMode::None},
        {L"/", SaverMode::None},
        {L" /s", SaverMode::None},
        {L"/a", SaverMode::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Mode, SaverModeFromArguments(c.Arguments)) << Narrow(c.Arguments);
    EXPECT_EQ(SaverMode::None, SaverModeFromArguments(nullptr));
}

// Windows writes the box's handle in decimal after "/p", as wide as a
// pointer: on 64-bit Windows a handle may need more than 32 bits.
TEST(SaverArguments, ThePreviewBoxIsThePointerWideNumberAfterTheSwitch)
{
    // Handles past 32 bits are read only when HWND is 64 bits wide; otherwise they give no box.
    const bool wide = sizeof(HWND) == 8;
    const struct {
        const wchar_t* Arguments;
        unsigned long long Handle;  // 0: no box
    } cases[] = {
        {L"/p 1234", 1234},
        {L"/P 65570", 65570},
        {L"/p:1234", 1234},
        {L"/p 4294967295", 4294967295ull},
        {L"/p 4294967296", wide ? 4294967296ull : 0},  // past 32 bits
        {L"/p 18446744073709551615", wide ? 18446744073709551615ull : 0},
        {L"/p 18446744073709551616", 0},  // past 64 bits
        {L"/p 99999999999999999999999", 0},
        {L"/p   42  ", 42},
        {L"/p\t42", 42},
        {L"/p 42 7", 0},
        {L"/p12ab", 0},
        {L"/p 0x20", 0},
        {L"/p -5", 0},
        {L"/p +5", 0},
        {L"/p", 0},
        {L"/p none", 0},
        {L"/s 1234", 0},
        {L"/c:1234", 0},
        {L"", 0},
    };
    // Casting through ULONG_PTR to unsigned long long makes 32-bit and 64-bit builds compare the
    // same way.
    for (const auto& c : cases)
        EXPECT_EQ(c.Handle, static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(
                                PreviewParentFromArguments(c.Arguments))))
            << Narrow(c.Arguments);
    EXPECT_EQ(nullptr, PreviewParentFromArguments(nullptr));

    // However long the blanks before it, the number is read whole.
    const std::wstring farOut = L"/p" + std::wstring(200, L' ') + L"77";
    // The 200 blanks check that the blanks before the number are skipped however many there are.
    EXPECT_EQ(77u, reinterpret_cast<ULONG_PTR>(PreviewParentFromArguments(farOut.c_str())));
}

// Yaw is Pi*X/Width - Pi/2 and Roll is Pi*Y/Width - Pi/2, with no clamping. X=152 of 152 gives
// +Pi/2, and negative coordinates go below -Pi/2.
TEST(PreviewRules, DragAnglesFollowTheCursorAcrossTheBoxWidth)
{
    const struct {
        LONG X, Y, Width;
        float Yaw, Roll;
    } cases[] = {
        {0, 0, 152, -HalfPi, -HalfPi},
        {152, 0, 152, HalfPi, -HalfPi},
        {76, 76, 152, 0.0f, 0.0f},
        // the bottom edge of a 152 x 112 box: measured against the width
        {0, 112, 152, -HalfPi, Pi * 112 / 152 - HalfPi},
        {-10, -10, 152, Pi * -10 / 152 - HalfPi, Pi * -10 / 152 - HalfPi},
        {300, 150, 600, 0.0f, Pi * 150 / 600 - HalfPi},
    };
    for (const auto& c : cases) {
        const PreviewAngles angles = DragAngles(c.X, c.Y, c.Width);
        EXPECT_NEAR(c.Yaw, angles.Yaw, 1e-6) << c.X << "," << c.Y << " of " << c.Width;
        EXPECT_NEAR(c.Roll, angles.Roll, 1e-6) << c.X << "," << c.Y << " of " << c.Width;
    }
    // Because Y is divided by the width, Y=112 in a box 152 wide gives Pi*112/152 - Pi/2, about
    // 0.744, not +Pi/2.
    EXPECT_NEAR(0.744f, DragAngles(0, 112, 152).Roll, 0.001f) << "not +pi/2 at the bottom of the small box";
}

// The yaw is 2*Pi*(Now % 8000)/8000, so 2000 ms is a quarter turn and 8000 ms is back to 0.
TEST(PreviewRules, SpinIsOneTurnEvery8000msOfTheClock)
{
    const struct {
        DWORD Now;
        float Yaw;
    } cases[] = {
        {0, 0.0f},
        {2000, HalfPi},
        {4000, Pi},
        {6000, 3 * HalfPi},
        {7999, 2 * Pi * 7999 / 8000},
        {8000, 0.0f},
        {8001, 2 * Pi / 8000},
        {80000 + 4000, Pi},
        // the clock's wrap: 4294967295 % 8000 = 7295
        {0xFFFFFFFFu, 2 * Pi * 7295 / 8000},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.Yaw, SpinYaw(c.Now), 1e-5) << c.Now;
}

// While dragging, both angles come from DragAngles and the roll passed in is ignored. Otherwise
// the yaw comes from SpinYaw, here 2000 ms giving Pi/2, and the roll passed in is returned
// unchanged.
TEST(PreviewRules, ADragOverridesTheSpinAndTheRollOutlivesIt)
{
    const PreviewAngles dragged = FrameAngles(true, 0, 0, 152, 2000, 0.3f);
    EXPECT_NEAR(-HalfPi, dragged.Yaw, 1e-6);
    EXPECT_NEAR(-HalfPi, dragged.Roll, 1e-6);
    const PreviewAngles after = FrameAngles(false, 0, 0, 152, 2000, dragged.Roll);
    EXPECT_NEAR(HalfPi, after.Yaw, 1e-6) << "the clock's spin";
    EXPECT_EQ(dragged.Roll, after.Roll) << "the roll is kept";
}

// The rest is 20 minus the time taken, floored at 0, so 21 or 400 ms give 0 instead of wrapping
// the unsigned DWORD.
TEST(PreviewRules, FramesAreStretchedTo20ms)
{
    const struct {
        DWORD Took, Rest;
    } cases[] = {{0, 20}, {1, 19}, {12, 8}, {19, 1}, {20, 0}, {21, 0}, {400, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Rest, FrameRest(c.Took)) << c.Took;
}

// At most Capacity-1 characters are written, followed by a terminator, so a capacity of 1 leaves
// an empty string and "too long by far" keeps 7 characters.
TEST(BoundedText, LongerTextIsCutAtTheBuffersEnd)
{
    wchar_t out[8];
    const struct {
        const wchar_t* Text;
        size_t Capacity;
        const wchar_t* Expected;
    } cases[] = {
        {L"short", 8, L"short"},
        {L"exactly", 8, L"exactly"},
        {L"too long by far", 8, L"too lon"},
        {L"abc", 1, L""},
    };
    for (const auto& c : cases) {
        // Refilling with '#' before each case stops text left from an earlier case from passing by
        // chance.
        wmemset(out, L'#', 8);
        FormatText(out, c.Capacity, L"%ls", c.Text);
        EXPECT_EQ(Narrow(c.Expected), Narrow(out)) << Narrow(c.Text);
    }
}

}  // namespace
