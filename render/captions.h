// The caption on the frame: its font, its place and its drawing. What it
// says, when it shows and when its time is over are the tour's
// (camera_tour.h).
#pragma once
#include "render/render_parts.h"

// Places the caption and, when captions are on, makes its font anew; false
// when they are on and the font cannot be made (noted as `FontRefused`).
bool MakeCaptionFont(const GraphicsState& graphics, const AppSettings& settings, CaptionOverlay& captions);
void ReleaseCaptionFont(CaptionOverlay& captions);

// The caption's rectangle in the overlays' area as it is now.
void PlaceCaption(const GraphicsState& graphics, CaptionOverlay& captions);

// The tour's caption in its place when captions are on and it shows, inside
// a frame.
void DrawCaption(const RenderParts& parts);
