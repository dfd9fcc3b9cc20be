#include "render/fps_overlay.h"

#include <cwchar>

#include "render/fonts.h"
#include "render/overlay_placement.h"

static const DWORD FpsCountPeriod = 1000;
static const D3DCOLOR FpsTextColour = 0xFFC0C0C0;

void CountFpsFrame(CameraTour& tour, DWORD frameTime)
{
    tour.FpsFrameCount += 1;
    tour.FpsMillisecondSum += frameTime;
    if (tour.FpsMillisecondSum > FpsCountPeriod) {
        tour.ShownFrameRate = tour.FpsFrameCount;
        tour.FpsFrameCount = 0;
        tour.FpsMillisecondSum = 0;
    }
}

void FormatFpsText(CameraTour& tour, const OrbitCamera& camera)
{
    // Room for six reals at their widest in "%f"; the overlay keeps 127 characters.
    wchar_t text[512];
    swprintf(text, 512, L"FPS= %d\r\nx= %f\r\ny= %f\r\nz= %f\r\nCam.pos.\u2116: %d\r\nr= %f\r\na= %f\r\nb= %f",
             static_cast<int>(tour.ShownFrameRate), static_cast<double>(camera.Position.x),
             static_cast<double>(camera.Position.y), static_cast<double>(camera.Position.z),
             static_cast<int>(tour.TourStopIndex), static_cast<double>(camera.Radius),
             static_cast<double>(camera.Azimuth), static_cast<double>(camera.Elevation));
    lstrcpynW(tour.FpsText, text, 128);
}

void DrawFpsOverlay(RenderParts& parts, DWORD frameTime)
{
    CameraTour& tour = parts.tour;
    CountFpsFrame(tour, frameTime);
    FormatFpsText(tour, parts.camera);
    if (parts.graphics.FpsFont == nullptr)
        return;
    RECT area = FpsRectIn(parts.graphics.OverlayArea, parts.graphics.OverlayDpi);
    DrawOverlayText(parts.graphics, parts.graphics.FpsFont, tour.FpsText, area, 0, FpsTextColour);
}
