// The frame-rate overlay: the shown rate and its text.
#include <gtest/gtest.h>

#include <string>

#include "render/fps_overlay.h"

namespace {

// One case: each frame lasts FrameTime milliseconds, and ShownRate is the count of frames whose
// summed time first passes 1000 ms. With 20 ms frames, 50 frames make exactly 1000, which is not
// past, so the 51st frame makes 1020 and the overlay shows 51.
struct FpsCase {
    DWORD FrameTime;
    DWORD ShownRate;
};

TEST(FpsOverlay, ShownRateIsTheFrameCountOnceTheSumPassesOneSecond)
{
    // Traced the same way: 25 ms frames need 41 (1025), 1000 ms frames need two (2000), 1001 ms
    // frames need one, and 334 ms frames need three (1002).
    const FpsCase cases[] = {{20, 51}, {25, 41}, {1000, 2}, {1001, 1}, {334, 3}};
    for (const FpsCase& c : cases) {
        FrameRateOverlay overlay;
        // The second period checks that counting starts over once a rate is shown, while the shown
        // value stays until the sum passes one second again.
        for (int period = 0; period < 2; ++period) {
            for (DWORD frame = 1; frame < c.ShownRate; ++frame) {
                CountFpsFrame(overlay, c.FrameTime);
                // Before the first period ends nothing has been shown, so the rate is still 0.
                EXPECT_EQ(period == 0 ? 0u : c.ShownRate, overlay.ShownRate)
                    << c.FrameTime << " ms frames, frame " << frame << " of period " << period;
            }
            CountFpsFrame(overlay, c.FrameTime);
            EXPECT_EQ(c.ShownRate, overlay.ShownRate) << c.FrameTime << " ms frames, period " << period;
        }
    }
}

struct FpsTextCase {
    DWORD Rate;
    D3DXVECTOR3 Position;
    DWORD StopIndex;
    float Radius, Azimuth, Elevation;
    std::wstring Expected;
};

TEST(FpsOverlay, TextFollowsItsFormatAndKeeps127Characters)
{
    const std::wstring huge = L"1000000015047466219876688855040.000000";  // 1e30 as a 32-bit real
    // This is the whole text the third case would give; the overlay keeps only its first 127
    // characters.
    const std::wstring longText = L"FPS= 51\r\nx= " + huge + L"\r\ny= -" + huge + L"\r\nz= " + huge +
                                  L"\r\nCam.pos.\u2116: 0\r\nr= 0.000000\r\na= 0.000000\r\nb= 0.000000";
    const FpsTextCase cases[] = {
        {51, {1.5f, -2.25f, 17.0f}, 3, 17.25f, 1.5f, 0.34f,
         L"FPS= 51\r\nx= 1.500000\r\ny= -2.250000\r\nz= 17.000000\r\nCam.pos.\u2116: 3\r\nr= 17.250000\r\n"
         L"a= 1.500000\r\nb= 0.340000"},
        {0, {0, 0, 0}, 0, 0, 0, 0,
         L"FPS= 0\r\nx= 0.000000\r\ny= 0.000000\r\nz= 0.000000\r\nCam.pos.\u2116: 0\r\nr= 0.000000\r\n"
         L"a= 0.000000\r\nb= 0.000000"},
        {51, {1e30f, -1e30f, 1e30f}, 0, 0, 0, 0, longText.substr(0, 127)},
    };
    for (const FpsTextCase& c : cases) {
        FrameRateOverlay overlay;
        overlay.ShownRate = c.Rate;
        CameraTour tour;
        tour.TourStopIndex = c.StopIndex;
        OrbitCamera camera;
        camera.Position = c.Position;
        camera.Radius = c.Radius;
        camera.Azimuth = c.Azimuth;
        camera.Elevation = c.Elevation;
        FormatFpsText(overlay, tour, camera);
        EXPECT_EQ(c.Expected, std::wstring(overlay.Text));
    }
    // Makes sure the third case really cuts the text.
    EXPECT_GT(longText.size(), 127u);
}

}  // namespace
