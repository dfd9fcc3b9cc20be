// The one state record of the program. Each subsystem owns its part; the
// current wallpaper's path is shared by the menu, the settings and the
// loader, so it sits at the top. Only app/ reaches the record; the layers
// below are handed the parts they work on.
#pragma once
#include <string>

#include "app/program_mode.h"
#include "app/shell_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/desktop_state.h"
#include "desktop/mouse_pass.h"
#include "input/mouse_state.h"
#include "packages/catalog_state.h"
#include "packages/package_state.h"
#include "packages/wallpaper_parts.h"
#include "render/render_parts.h"
#include "render/render_state.h"
#include "render/scene_state.h"
#include "settings/app_settings.h"
#include "settings/options_dialog_state.h"

struct SkyvaneState {
    ModeState mode;
    ModeNotices notices;
    ShellState shell;
    FrameLoopState frame;
    AppSettings settings;
    GraphicsState graphics;
    WallpaperFade fade;
    OrbitCamera camera;
    CameraTour tour;
    CaptionOverlay captions;
    FrameRateOverlay frameRate;
    SceneDescriptor descriptor;
    LoadedScene scene;
    SwitchState switching;
    WallpaperCatalog catalog;
    MouseInput input;
    DesktopState desktop;
    TrayState tray;
    OptionsDialogState options;
    std::wstring CurrentWallpaperPath;
};

extern SkyvaneState g_app;

// Puts the record into its start-of-process state: the clocks taken from
// timeGetTime as the program loads, everything else at its initial value.
void ResetSkyvaneState();

// The record's parts as the lower layers take them.
RenderParts ProgramRender();
FrameInput ProgramFrame();
WallpaperParts ProgramWallpaper();
DisplayState ProgramDisplay();
MousePassParts ProgramMousePass();
LayerRequest ProgramLayerRequest();
