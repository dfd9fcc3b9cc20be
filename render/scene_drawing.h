#pragma once
#include "render/camera_tour.h"
#include "render/render_parts.h"

// Draws and presents one frame of the current wallpaper.
TourRequest RenderFrame(RenderParts& parts, const FrameInput& frame);

// Everything of a frame between the clear and EndScene, without
// presenting: what RenderFrame draws.
TourRequest ComposeFrame(RenderParts& parts, const FrameInput& frame);

// Draws the loaded scene subset by subset.
void DrawScene(IDirect3DDevice9* device, const LoadedScene& scene);
