/*
 * Builds the global record g_app and hands out bundles of its parts to the lower layers.
 * InitialState takes the clock and sets three last-event times one millisecond before it, so they
 * already lie in the past at the first frame. ResetSkyvaneState swaps the whole record for a
 * freshly built one.
 */
#include "app/skyvane_state.h"

#include "desktop/desktop_layer.h"
#include "render/camera_tour.h"

#include <mmsystem.h>

static SkyvaneState InitialState()
{
    SkyvaneState state;
    state.frame.FrameClock = timeGetTime();
    state.frame.LastCursorMoveTime = state.frame.FrameClock - 1;
    state.frame.MeshModeReference = state.frame.FrameClock - 1;
    state.switching.LastAutoChange = state.frame.FrameClock - 1;
    // The tour clocks take a second timeGetTime reading, which can be slightly later than
    // FrameClock.
    StartTourClocks(state.tour, timeGetTime());
    return state;
}

// This runs during static initialisation, before any code that reads g_app.
SkyvaneState g_app = InitialState();

void ResetSkyvaneState()
{
    // The whole record is replaced, mode, notices and settings included.
    g_app = InitialState();
}

RenderParts ProgramRender()
{
    return {g_app.graphics, g_app.fade, g_app.camera, g_app.tour, g_app.captions, g_app.frameRate,
            g_app.descriptor, g_app.scene, g_app.settings};
}

FrameInput ProgramFrame()
{
    return {g_app.frame.FrameClock, g_app.frame.FrameTime, g_app.frame.CursorPos};
}

WallpaperParts ProgramWallpaper()
{
    return {ProgramRender(), g_app.input, g_app.switching, g_app.CurrentWallpaperPath};
}

DisplayState ProgramDisplay()
{
    // SwitchedOff and InScreenSaver are worked out at the time of the call, so the result is a
    // snapshot that goes stale after a mode change.
    return {g_app.shell.Instance,    g_app.shell.HostWindow,      LayerDrawWindow(g_app.desktop),
            SwitchedOff(g_app.mode), InScreenSaver(g_app.mode), g_app.frame.FrameClock};
}

MousePassParts ProgramMousePass()
{
    return {g_app.input, g_app.desktop, g_app.camera, g_app.settings, g_app.frame.CursorPos, g_app.frame.FrameTime};
}

LayerRequest ProgramLayerRequest()
{
    return {g_app.shell.Instance, g_app.settings.DesktopLayer, g_app.shell.OsGeneration, g_app.shell.WallpaperSpans,
            g_app.settings.MonitorLayout};
}
