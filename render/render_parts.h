// The parts of the program's state a frame works on, handed down by
// reference, and what the frame loop tells it of the current frame.
#pragma once
#include <windows.h>

#include "render/render_state.h"
#include "render/scene_state.h"
#include "settings/app_settings.h"

struct RenderParts {
    GraphicsState& graphics;
    WallpaperFade& fade;
    OrbitCamera& camera;
    CameraTour& tour;
    CaptionOverlay& captions;
    FrameRateOverlay& frameRate;
    SceneDescriptor& descriptor;
    LoadedScene& scene;
    AppSettings& settings;
};

struct FrameInput {
    DWORD FrameClock;
    DWORD FrameTime;
    POINT CursorPos;
};
