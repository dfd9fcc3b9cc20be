#pragma once
#include "render/camera_tour.h"
#include "render/render_parts.h"

// Draws and presents one frame of the current wallpaper.
TourRequest RenderFrame(RenderParts& parts, const FrameInput& frame);

// Everything of a frame between the clear and EndScene, without
// presenting: what RenderFrame draws.
TourRequest ComposeFrame(RenderParts& parts, const FrameInput& frame);

// The picture as the last camera step left it, drawn into the back buffer
// (the clear to EndScene of a frame, without the step): a frame drawn again.
void DrawPicture(RenderParts& parts, const FrameInput& frame);

// Shows the back buffer; a lost device is noted in the graphics state.
void PresentPicture(GraphicsState& graphics);

// Draws the loaded scene subset by subset.
void DrawScene(IDirect3DDevice9* device, const LoadedScene& scene);
