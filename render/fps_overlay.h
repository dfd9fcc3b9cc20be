#pragma once
#include <windows.h>

#include "render/render_parts.h"

// Counts one frame of `frameTime` ms towards the shown frame rate.
void CountFpsFrame(FrameRateOverlay& overlay, DWORD frameTime);

// The overlay text for the shown rate, the tour's stop and the camera.
void FormatFpsText(FrameRateOverlay& overlay, const CameraTour& tour, const OrbitCamera& camera);

// The overlay's font made anew; false without it (noted as `FontRefused`).
bool MakeFpsFont(const GraphicsState& graphics, FrameRateOverlay& overlay);
void ReleaseFpsFont(FrameRateOverlay& overlay);

// The text the last frame step wrote, inside a frame.
void DrawFpsOverlay(const RenderParts& parts);
