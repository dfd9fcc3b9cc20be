/*
 * Turns notices of monitor and setting changes into mode events for the caller to feed on, marking
 * the views stale so the next frame lays them out again.
 */
#include "app/monitor_changes.h"

#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"

ModeEvent DisplayChanged()
{
    g_app.graphics.ViewsStale = true;
    return ModeEvent::DisplayChanged;
}

ModeEvent FollowShellWindows()
{
    if (g_app.mode.Mode == ProgramMode::Running && !LayerWindowFits(g_app.desktop, g_app.settings.MonitorLayout))
        return DisplayChanged();
    return ModeEvent::None;
}

void MonitorScaleChanged()
{
    g_app.graphics.ViewsStale = true;
}

ModeEvent SystemSettingChanged(WPARAM setting)
{
    if (setting == SPI_SETWORKAREA)
        g_app.graphics.ViewsStale = true;
    // Every setting change comes back as WallpaperChanged, whichever setting it was.
    return ModeEvent::WallpaperChanged;
}
