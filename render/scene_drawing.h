#pragma once
#include "render/render_parts.h"

// The picture as the last frame step left it, drawn into the back buffer
// (the clear to EndScene, without presenting). It only reads the program's
// state: the same picture drawn twice is the same, and nothing moves on.
void DrawPicture(const RenderParts& parts);

// Shows the back buffer; a lost device is noted in the graphics state.
void PresentPicture(GraphicsState& graphics);

// Draws the loaded scene subset by subset.
void DrawScene(IDirect3DDevice9* device, const LoadedScene& scene);
