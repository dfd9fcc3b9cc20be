/*
 * Counts frames over windows of just over a second and formats the last count, together with the
 * camera's position and orbit and the tour's stop, into the overlay's text. The text is drawn in a
 * rectangle worked out from the overlays' area and DPI each time it is drawn.
 */
#include "render/fps_overlay.h"

#include <cwchar>

#include "render/fonts.h"
#include "render/overlay_placement.h"
#include "render/release.h"

static const DWORD FpsCountPeriod = 1000;
static const D3DCOLOR FpsTextColour = 0xFFC0C0C0;
static const INT FpsFontHeight = 23;

void CountFpsFrame(FrameRateOverlay& overlay, DWORD frameTime)
{
    overlay.FrameCount += 1;
    overlay.MillisecondSum += frameTime;
    // For example, with 16 ms frames the sum passes 1000 on frame 63 (1008 ms), so 63 is shown;
    // the 8 ms of overshoot is dropped.
    if (overlay.MillisecondSum > FpsCountPeriod) {
        overlay.ShownRate = overlay.FrameCount;
        overlay.FrameCount = 0;
        overlay.MillisecondSum = 0;
    }
}

void FormatFpsText(FrameRateOverlay& overlay, const CameraTour& tour, const OrbitCamera& camera)
{
    // Room for six reals at their widest in "%f"; the overlay keeps 127 characters.
    wchar_t text[512];
    swprintf(text, 512, L"FPS= %d\r\nx= %f\r\ny= %f\r\nz= %f\r\nCam.pos.\u2116: %d\r\nr= %f\r\na= %f\r\nb= %f",
             static_cast<int>(overlay.ShownRate), static_cast<double>(camera.Position.x),
             static_cast<double>(camera.Position.y), static_cast<double>(camera.Position.z),
             static_cast<int>(tour.TourStopIndex), static_cast<double>(camera.Radius),
             static_cast<double>(camera.Azimuth), static_cast<double>(camera.Elevation));
    // Anything past 127 characters is cut off.
    lstrcpynW(overlay.Text, text, 128);
}

bool MakeFpsFont(const GraphicsState& graphics, FrameRateOverlay& overlay)
{
    // A font that cannot be made is noted in FontRefused, and the overlay then draws nothing.
    overlay.FontRefused = !MakeBoldFont(graphics, FpsFontHeight, L"Arial", overlay.Font);
    return !overlay.FontRefused;
}

void ReleaseFpsFont(FrameRateOverlay& overlay)
{
    ReleaseAndClear(overlay.Font);
    overlay.FontRefused = false;
}

void DrawFpsOverlay(const RenderParts& parts)
{
    const FrameRateOverlay& overlay = parts.frameRate;
    if (!parts.settings.ShowFPS || overlay.Font == nullptr)
        return;
    // Recomputed on every draw, so a change of the overlays' area or DPI shows at once.
    RECT area = FpsRectIn(parts.graphics.OverlayArea, parts.graphics.OverlayDpi);
    DrawOverlayText(parts.graphics, overlay.Font, overlay.Text, area, 0, FpsTextColour);
}
