#pragma once
#include <windows.h>

#include "render/render_parts.h"

// Counts one frame of `frameTime` ms towards the shown frame rate.
void CountFpsFrame(CameraTour& tour, DWORD frameTime);

// The overlay text for the shown rate and the camera.
void FormatFpsText(CameraTour& tour, const OrbitCamera& camera);

// Counts the frame and draws the frame-rate text, inside a frame.
void DrawFpsOverlay(RenderParts& parts, DWORD frameTime);
