#include "app/monitor_changes.h"

#include "app/mode_changes.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"

void DisplayChanged()
{
    g_app.graphics.ViewsStale = true;
    if (g_app.mode.Mode == ProgramMode::Running)
        FitDesktopPictureToMonitors(g_app.desktop, ProgramLayerRequest());
    ChangeMode(ModeEvent::ReloadNeeded);
}

void FollowShellWindows()
{
    if (g_app.mode.Mode == ProgramMode::Running && !LayerWindowFits(g_app.desktop, g_app.settings.MonitorLayout))
        DisplayChanged();
}

void MonitorScaleChanged()
{
    g_app.graphics.ViewsStale = true;
}

void SystemSettingChanged(WPARAM setting)
{
    if (setting == SPI_SETWORKAREA)
        g_app.graphics.ViewsStale = true;
    ChangeMode(ModeEvent::WallpaperChanged);
}
