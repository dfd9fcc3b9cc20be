// The frame step and the drawing of a picture on a real device: the step
// moves the fade, the frame-rate count and the caption on; drawing only
// reads what the step left.
#include <gtest/gtest.h>

#include <string>

#include "app/frame_loop.h"
#include "app/skyvane_state.h"
#include "render/frame_step.h"
#include "render/orbit_camera.h"
#include "render/wallpaper_fade.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/program_in_process.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

// The green FontColor set in SetUp passes this test. Its channels 0x20, 0xE0, 0x40 give 0x20*4 =
// 0x80 ≤ 0xE0 and 0x40*2 = 0x80 ≤ 0xE0, with green above the 0x60 floor.
bool IsCaptionColour(DWORD c)
{
    return Green(c) >= 0x60 && Red(c) * 4 <= Green(c) && Blue(c) * 2 <= Green(c);
}

// The solid bitmap the test writes is 250,200,0, which clears all three thresholds, so a pixel
// still mostly showing the old wallpaper counts.
bool IsOldWallpaperYellow(DWORD c)
{
    return Red(c) > 180 && Green(c) > 140 && Blue(c) < 80;
}

int CountPixels(const Frame& frame, bool (*match)(DWORD))
{
    int count = 0;
    for (UINT y = 0; y < frame.Height(); ++y)
        for (UINT x = 0; x < frame.Width(); ++x)
            count += match(frame.At(x, y)) ? 1 : 0;
    return count;
}

// Returns -1 for frames of different sizes, so a size mismatch can never pass as zero differing
// pixels.
int DifferentPixels(const Frame& a, const Frame& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int count = 0;
    for (UINT y = 0; y < a.Height(); ++y)
        for (UINT x = 0; x < a.Width(); ++x)
            count += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return count;
}

// What moves on from frame to frame besides the camera.
struct MovingParts {
    bool FadeActive;
    float FadeScale;
    DWORD FrameCount, MillisecondSum, ShownRate;
    std::wstring FpsText;
    bool CaptionVisible, CaptionLastFrame;
};

// Every field is copied by value out of g_app, so a snapshot stays fixed while later steps and
// drawings change the live state.
MovingParts MovingPartsNow()
{
    const FrameRateOverlay& fps = g_app.frameRate;
    return {g_app.fade.FadeActive, g_app.fade.FadeScale, fps.FrameCount, fps.MillisecondSum, fps.ShownRate,
            fps.Text,          g_app.tour.CaptionVisible, g_app.tour.CaptionLastFrame};
}

// The fade scale is compared exactly rather than nearly, because drawing again must leave it
// untouched, not merely close.
void ExpectUnmoved(const MovingParts& before, const MovingParts& after)
{
    EXPECT_EQ(before.FadeActive, after.FadeActive);
    EXPECT_EQ(before.FadeScale, after.FadeScale) << "the fade";
    EXPECT_EQ(before.FrameCount, after.FrameCount) << "the frames counted toward the rate";
    EXPECT_EQ(before.MillisecondSum, after.MillisecondSum);
    EXPECT_EQ(before.ShownRate, after.ShownRate);
    EXPECT_EQ(before.FpsText, after.FpsText);
    EXPECT_EQ(before.CaptionVisible, after.CaptionVisible) << "the caption";
    EXPECT_EQ(before.CaptionLastFrame, after.CaptionLastFrame);
}

class FrameOnDevice : public ::testing::Test {
protected:
    // Captions and the frame-rate display are switched on before CreateProgramDevice. The asserts
    // after it then require both the caption font and the frame-rate font to exist.
    void SetUp() override
    {
        ResetSkyvaneState();
        g_app.desktop.RootDesktopWindow = GetDesktopWindow();
        AppSettings& settings = g_app.settings;
        settings.GraphicsQuality = 1;
        settings.BorderRotate = false;
        settings.UseCaptions = true;
        settings.ShowFPS = true;
        lstrcpynW(settings.FontCaptions, L"Arial", 32);
        settings.FontSize = 40;
        // A mostly green colour, which is what IsCaptionColour looks for in the drawn frames.
        settings.FontColor = 0xFF20E040;
        SetOrbitCamera(g_app.camera, 8.0f, 0.0f, 0.34f);
        ASSERT_EQ(S_OK, CreateProgramDevice());
        ASSERT_NE(nullptr, g_app.captions.Font);
        ASSERT_NE(nullptr, g_app.frameRate.Font);
        folder_ = MakeScratchFolder(L"frame-step");
        const std::wstring mesh = folder_ + L"\\Blue.skvw";
        WriteTextFile(mesh, CubeMeshText({{0.2f, 0.3f, 0.9f, ""}}));
        ASSERT_EQ(S_OK, LoadProgramScene(mesh.c_str()));
        // Each Step below runs with this 20 ms frame time. The fade expectation later multiplies
        // its rate by the same 20.
        g_app.frame.FrameTime = 20;
    }
    void TearDown() override { ReleaseProgramGraphics(false); }

    // Renders and then hands the rendered parts, with the frame, to AdvanceFrame. Only this path
    // moves the fade, the rate count and the caption on.
    static void Step()
    {
        RenderParts parts = ProgramRender();
        AdvanceFrame(parts, ProgramFrame());
    }
    // As the snapshot and the screenshot draw the current picture.
    static Frame DrawAgain()
    {
        // Composes and reads back the device's current picture without advancing anything, which
        // is what the test needs to compare two drawings.
        ComposeCurrentPicture();
        return Frame(g_app.graphics.Device);
    }

    std::wstring folder_;
};

// The snapshot and the screenshot draw the picture the screen shows once
// more: it comes out the same, and the fade, the frame-rate count and a
// caption in its last frame stay where the step left them.
TEST_F(FrameOnDevice, APictureDrawnAgainIsTheSameAndMovesNothingOn)
{
    const std::wstring picture = folder_ + L"\\old wallpaper.bmp";
    WriteSolidBmp(picture, 64, 36, 250, 200, 0);
    StartWallpaperFade(g_app.fade, g_app.graphics.Device, {picture.c_str(), RGB(0, 0, 0)}, 20);
    ASSERT_TRUE(g_app.fade.FadeActive);
    CameraTour& tour = g_app.tour;
    lstrcpynW(tour.CaptionText, L"Old harbour", 128);
    tour.CaptionVisible = true;
    // Backdating the show time one tick past its duration makes the next step find the caption's
    // time over. The caption is then in its last frame: still visible, with CaptionLastFrame set.
    tour.CaptionShownAt = g_app.frame.FrameClock - tour.CaptionDuration - 1;

    Step();
    ASSERT_TRUE(tour.CaptionLastFrame) << "the step found the caption's time over";
    const MovingParts stepped = MovingPartsNow();
    // A single step counts exactly one frame toward the rate.
    EXPECT_EQ(1u, stepped.FrameCount);
    const Frame first = DrawAgain();
    ASSERT_TRUE(first.Valid());
    EXPECT_GT(first.Share(IsOldWallpaperYellow), 0.5) << "the old wallpaper falls away over the scene";
    EXPECT_GT(CountPixels(first, IsCaptionColour), 100) << "the caption's last frame shows it";

    const Frame second = DrawAgain();
    // Two drawings with no step between them must match pixel for pixel.
    EXPECT_EQ(0, DifferentPixels(first, second)) << "pixels that differ between two drawings of one picture";
    ExpectUnmoved(stepped, MovingPartsNow());

    // The next step moves them on.
    g_app.frame.FrameClock += 20;
    Step();
    // The fade grows by 0.0023 per millisecond of frame time, so this 20 ms step adds 0.046 to the
    // scale read after the first step.
    EXPECT_NEAR(stepped.FadeScale + 20 * 0.0023f, g_app.fade.FadeScale, 1e-5);
    EXPECT_EQ(2u, g_app.frameRate.FrameCount);
    // The step after the caption's last frame hides it, so the next drawing has no
    // caption-coloured pixel.
    EXPECT_FALSE(tour.CaptionVisible);
    EXPECT_EQ(0, CountPixels(DrawAgain(), IsCaptionColour));
}

}  // namespace
