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

void MakeTextSprite(GraphicsState& graphics)
{
    ReleaseAndClear(graphics.TextSprite);
    if (graphics.Device != nullptr && FAILED(D3DXCreateSprite(graphics.Device, &graphics.TextSprite)))
        graphics.TextSprite = nullptr;
}

void ReleaseTextSprite(GraphicsState& graphics)
{
    ReleaseAndClear(graphics.TextSprite);
}

// Without a sprite of its own, every DrawTextW makes a sprite, records a
// state block and makes a vertex declaration, and the device's capabilities
// it asks for cost Wine two looks at the monitors: all of it each frame.
void DrawOverlayText(const GraphicsState& graphics, ID3DXFont* font, const wchar_t* text, RECT& area,
                     DWORD format, D3DCOLOR colour)
{
    ID3DXSprite* sprite = graphics.TextSprite;
    // The flags D3DX's own sprite for text is begun with.
    if (sprite != nullptr && FAILED(sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE)))
        sprite = nullptr;
    font->DrawTextW(sprite, text, -1, &area, format, colour);
    if (sprite != nullptr)
        sprite->End();
}
