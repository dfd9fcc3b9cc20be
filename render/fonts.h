#pragma once

#include "render/render_parts.h"

// The fonts the settings ask for on a new device: the frame-rate overlay's
// and the captions'. A font that cannot be made turns its option off.
void MakeDeviceFonts(GraphicsState& graphics, AppSettings& settings, CameraTour& tour);

// The fonts are made for the overlays' monitor's scale (`OverlayDpi`).

// Sets the caption rectangle in the overlays' area and makes the caption font anew
// when captions are on; a font that cannot be made turns them off.
void MakeCaptionFont(GraphicsState& graphics, AppSettings& settings, CameraTour& tour);
void ReleaseCaptionFont(GraphicsState& graphics);

// The frame-rate overlay's font made anew on the device; false without it.
bool MakeFpsFont(GraphicsState& graphics);
void ReleaseFpsFont(GraphicsState& graphics);

// The fonts that exist made again for a new scale of the overlays' monitor.
void RemakeOverlayFonts(GraphicsState& graphics, AppSettings& settings, CameraTour& tour);

// The caption's rectangle in the overlays' area as it is now.
void PlaceCaption(const GraphicsState& graphics, CameraTour& tour);

// Draws text of one of the fonts as ID3DXFont::DrawTextW does, through the
// device's one text sprite, made on the first call.
void DrawOverlayText(GraphicsState& graphics, ID3DXFont* font, const wchar_t* text, RECT& area, DWORD format,
                     D3DCOLOR colour);

// Both fonts, whenever they exist (the options dialog may have turned their
// setting off since they were made), and the text sprite.
void ReleaseFonts(GraphicsState& graphics);
