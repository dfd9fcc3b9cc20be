#include "packages/scene_switching.h"

#include "app/cover_check.h"
#include "app/skyvane_state.h"
#include "input/mouse.h"
#include "packages/scene_loading.h"
#include "render/graphics_device.h"

void AutoChangeStep()
{
}

void ReloadScene()
{
    SwitchState& switching = g_app.switching;
    if (switching.ReloadInProgress)
        return;
    switching.ReloadInProgress = true;
    ReleaseGraphics(true);
    if (CreateGraphicsDevice(g_app.shell.RootDesktopWindow) == S_OK && LoadScene(g_app.CurrentWallpaperPath) == S_OK)
        InitMouse();
    switching.ReloadInProgress = false;
}

void SwitchToWallpaper(const wchar_t* meshPath)
{
    ReleaseGraphics(true);
    if (CreateGraphicsDevice(g_app.shell.RootDesktopWindow) == S_OK)
        LoadScene(meshPath);
}

void EnterScreenSaverMode()
{
}

void ResumeGraphicsAfterShutdown()
{
    if (CreateGraphicsDevice(g_app.shell.RootDesktopWindow) == S_OK && LoadScene(g_app.CurrentWallpaperPath) == S_OK)
        InitMouse();
    g_app.desktop.SwitchInProgress = false;
    g_app.frame.DesktopCovered = false;
    g_app.frame.CoverCheckCount = 41;
    CoverCheck();
}
