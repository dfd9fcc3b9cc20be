#include "render/fonts.h"

#include "render/camera_tour.h"
#include "render/release.h"

static const INT FpsFontHeight = 23;

static bool MakeBoldFont(IDirect3DDevice9* device, INT height, const wchar_t* face, ID3DXFont*& font)
{
    if (D3DXCreateFontW(device, height, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, face, &font) != S_OK) {
        font = nullptr;
        return false;
    }
    return true;
}

void MakeCaptionFont(GraphicsState& graphics, AppSettings& settings, CameraTour& tour)
{
    ReleaseAndClear(graphics.CaptionFont);
    tour.CaptionRect = CaptionRectFor(graphics.DisplayWidth, graphics.DisplayHeight);
    if (!settings.UseCaptions)
        return;
    if (!MakeBoldFont(graphics.Device, settings.FontSize, settings.FontCaptions, graphics.CaptionFont))
        settings.UseCaptions = false;
}

void ReleaseCaptionFont(GraphicsState& graphics)
{
    ReleaseAndClear(graphics.CaptionFont);
}

bool MakeFpsFont(GraphicsState& graphics)
{
    ReleaseAndClear(graphics.FpsFont);
    if (graphics.Device == nullptr)
        return false;
    return MakeBoldFont(graphics.Device, FpsFontHeight, L"Arial", graphics.FpsFont);
}

void ReleaseFpsFont(GraphicsState& graphics)
{
    ReleaseAndClear(graphics.FpsFont);
}

void MakeDeviceFonts(GraphicsState& graphics, AppSettings& settings, CameraTour& tour)
{
    if (settings.ShowFPS && !MakeFpsFont(graphics))
        settings.ShowFPS = false;
    MakeCaptionFont(graphics, settings, tour);
}

void ReleaseFonts(GraphicsState& graphics)
{
    ReleaseFpsFont(graphics);
    ReleaseCaptionFont(graphics);
}
