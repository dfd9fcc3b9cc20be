#include "app/program_menu.h"

#include <string>

#include "app/skyvane_state.h"
#include "desktop/tray_menu.h"
#include "packages/wallpaper_catalog.h"

static std::wstring CurrentFolder()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, &folder[0]);
    folder.resize(length < size ? length : 0);
    return folder;
}

void LoadWallpaperMenu()
{
    g_app.catalog = ReadWallpaperCatalog(CurrentFolder() + L"\\Wallpapers\\");
    if (!g_app.catalog.Wallpapers.empty())
        g_app.CurrentWallpaperPath = g_app.catalog.Wallpapers.front().Path;
    BuildTrayMenu(g_app.tray, g_app.catalog, g_app.shell.Instance, SwitchedOff(g_app.mode));
}
