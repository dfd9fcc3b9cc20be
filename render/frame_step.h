// What moves on in a frame, once per frame and before the frame loop
// decides whether the picture changed. Drawing only reads what it left.
#pragma once
#include "render/camera_tour.h"
#include "render/render_parts.h"

// Lays the monitors' views out when they are stale (the overlays' fonts
// made anew for a new scale), places the caption, aims the light, takes
// away a caption whose last frame was shown, moves the camera and the tour,
// moves the fade on and counts the frame toward the shown frame rate. It
// draws nothing. The extra frames the tour asks for are kept in the tour
// (TakeRequestedTourFrames); the request is returned for the rest.
TourRequest AdvanceFrame(RenderParts& parts, const FrameInput& frame);
