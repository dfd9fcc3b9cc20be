#include "render/fonts.h"

#include "render/captions.h"
#include "render/fps_overlay.h"
#include "render/release.h"
#include "settings/screen_scale.h"

bool MakeBoldFont(const GraphicsState& graphics, INT height, const wchar_t* face, ID3DXFont*& font)
{
    ReleaseAndClear(font);
    if (graphics.Device == nullptr)
        return false;
    if (D3DXCreateFontW(graphics.Device, ScaleForDpi(height, graphics.OverlayDpi), 0, FW_BOLD, 0, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face,
                        &font) != S_OK) {
        font = nullptr;
        return false;
    }
    return true;
}

void MakeDeviceFonts(const GraphicsState& graphics, const AppSettings& settings, CaptionOverlay& captions,
                     FrameRateOverlay& frameRate)
{
    if (settings.ShowFPS)
        MakeFpsFont(graphics, frameRate);
    MakeCaptionFont(graphics, settings, captions);
}

void RemakeOverlayFonts(const GraphicsState& graphics, const AppSettings& settings, CaptionOverlay& captions,
                        FrameRateOverlay& frameRate)
{
    if (frameRate.Font != nullptr)
        MakeFpsFont(graphics, frameRate);
    if (captions.Font != nullptr)
        MakeCaptionFont(graphics, settings, captions);
}

void ReleaseFonts(CaptionOverlay& captions, FrameRateOverlay& frameRate)
{
    ReleaseFpsFont(frameRate);
    ReleaseCaptionFont(captions);
}
