#pragma once
#include <d3dx9.h>

#include "render/render_parts.h"

// The overlays' fonts are made for the overlays' monitor's scale
// (`OverlayDpi`). A font that cannot be made is left out and noted in its
// overlay (`FontRefused`); whether that turns its option off is for the
// caller to decide.

// A bold font `height` pixels tall at 96 dots per inch, made anew at the
// overlays' scale in place of `font`; false, and no font, without it.
bool MakeBoldFont(const GraphicsState& graphics, INT height, const wchar_t* face, ID3DXFont*& font);

// The fonts the settings ask for on a new device: the frame-rate overlay's
// and the captions'.
void MakeDeviceFonts(const GraphicsState& graphics, const AppSettings& settings, CaptionOverlay& captions,
                     FrameRateOverlay& frameRate);

// The fonts that exist made again for a new scale of the overlays' monitor.
void RemakeOverlayFonts(const GraphicsState& graphics, const AppSettings& settings, CaptionOverlay& captions,
                        FrameRateOverlay& frameRate);

// Both fonts, whenever they exist: the options dialog may have turned their
// setting off since they were made.
void ReleaseFonts(CaptionOverlay& captions, FrameRateOverlay& frameRate);

// The sprite both overlays draw their text with, made with the device;
// without it the text is drawn as D3DX draws it alone.
void MakeTextSprite(GraphicsState& graphics);
void ReleaseTextSprite(GraphicsState& graphics);

// Text of one of the overlays' fonts, as ID3DXFont::DrawTextW draws it,
// through the device's text sprite.
void DrawOverlayText(const GraphicsState& graphics, ID3DXFont* font, const wchar_t* text, RECT& area,
                     DWORD format, D3DCOLOR colour);
