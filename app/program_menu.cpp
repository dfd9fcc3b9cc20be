/*
 * Builds the wallpaper catalog and the tray menu from the install folder and an optional user
 * folder, and starts a camera move on request; both read and write the shared state in g_app.
 */
#include "app/program_menu.h"

#include <string>

#include "app/skyvane_state.h"
#include "desktop/tray_menu.h"
#include "packages/wallpaper_catalog.h"
#include "render/camera_tour.h"
#include "settings/program_folder.h"
#include "settings/user_folders.h"

void LoadWallpaperMenu()
{
    g_app.catalog = ReadWallpaperCatalog(ProgramFolder() + L"\\Wallpapers\\");
    const std::wstring userFolder = UserWallpapersFolder();
    // An empty path from UserWallpapersFolder adds nothing, and the menu holds the install
    // folder's wallpapers only.
    if (!userFolder.empty())
        AddUserWallpapers(g_app.catalog, userFolder + L"\\", UserWallpapersMenuName);
    BuildTrayMenu(g_app.tray, g_app.catalog, g_app.shell.Instance, SwitchedOff(g_app.mode));
}

void StartCameraChangeNow()
{
    CameraTour& tour = g_app.tour;
    AppSettings& settings = g_app.settings;
    // A tour already under way is not interrupted: the request is dropped.
    if (tour.TourMoving)
        return;
    // With the tour off, one move is made after a one-minute interval.
    if (!settings.ChangeCamPos)
        settings.ChangeCamInterval = 1.0f;
    MakeCameraChangeDue(tour, settings.ChangeCamInterval, g_app.frame.FrameClock, !settings.ChangeCamPos);
}
