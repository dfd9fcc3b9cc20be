#include "render/fonts.h"

#include "render/monitor_views.h"
#include "render/overlay_placement.h"
#include "render/release.h"
#include "settings/screen_scale.h"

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

// Before the views are first laid out, the overlays go on the display.
static RECT OverlayAreaNow(const GraphicsState& graphics)
{
    return IsRectEmpty(&graphics.OverlayArea) ? DisplayOverlayArea(graphics) : graphics.OverlayArea;
}

void MakeCaptionFont(GraphicsState& graphics, AppSettings& settings, CameraTour& tour)
{
    ReleaseAndClear(graphics.CaptionFont);
    tour.CaptionRect = CaptionRectIn(OverlayAreaNow(graphics));
    if (!settings.UseCaptions)
        return;
    const INT height = ScaleForDpi(settings.FontSize, graphics.OverlayDpi);
    if (!MakeBoldFont(graphics.Device, height, settings.FontCaptions, graphics.CaptionFont))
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
    return MakeBoldFont(graphics.Device, ScaleForDpi(FpsFontHeight, graphics.OverlayDpi), L"Arial", graphics.FpsFont);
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

void RemakeOverlayFonts(GraphicsState& graphics, AppSettings& settings, CameraTour& tour)
{
    if (graphics.FpsFont != nullptr && !MakeFpsFont(graphics))
        settings.ShowFPS = false;
    if (graphics.CaptionFont != nullptr)
        MakeCaptionFont(graphics, settings, tour);
}

void PlaceCaption(const GraphicsState& graphics, CameraTour& tour)
{
    tour.CaptionRect = CaptionRectIn(OverlayAreaNow(graphics));
}

// Without a sprite of its own, every DrawTextW makes a sprite, records a
// state block and makes a vertex declaration, and the device's capabilities
// it asks for cost Wine two looks at the monitors: all of it each frame.
void DrawOverlayText(GraphicsState& graphics, ID3DXFont* font, const wchar_t* text, RECT& area, DWORD format,
                     D3DCOLOR colour)
{
    if (graphics.TextSprite == nullptr && graphics.Device != nullptr &&
        FAILED(D3DXCreateSprite(graphics.Device, &graphics.TextSprite)))
        graphics.TextSprite = nullptr;
    ID3DXSprite* sprite = graphics.TextSprite;
    // The flags D3DX's own sprite for text is begun with.
    if (sprite != nullptr && FAILED(sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE)))
        sprite = nullptr;
    font->DrawTextW(sprite, text, -1, &area, format, colour);
    if (sprite != nullptr)
        sprite->End();
}

void ReleaseFonts(GraphicsState& graphics)
{
    ReleaseAndClear(graphics.TextSprite);
    ReleaseFpsFont(graphics);
    ReleaseCaptionFont(graphics);
}
