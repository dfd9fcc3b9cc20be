#include "app/monitor_changes.h"

#include "app/mode_changes.h"
#include "app/skyvane_state.h"

void DisplayChanged()
{
    g_app.graphics.ViewsStale = true;
    ChangeMode(ModeEvent::ReloadNeeded);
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
