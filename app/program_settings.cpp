/*
 * Loads and saves the program's settings and chooses the wallpaper to start with. Loading passes
 * the catalog's first wallpaper as a fallback, then sends the stored path through
 * WallpaperToStartWith. That function puts the next unmarked wallpaper in place of a marked one
 * and names the swap in a tray balloon. If the chosen wallpaper still fails to load,
 * TakeNextWallpaperToStartWith moves on past it, skipping marked wallpapers and those already
 * tried. Saving writes the current path and camera angles.
 */
#include "app/program_settings.h"

#include "app/program_options.h"
#include "app/skyvane_state.h"
#include "desktop/tray_icon.h"
#include "packages/failed_wallpapers.h"
#include "packages/wallpaper_catalog.h"
#include "render/camera_tour.h"
#include "render/orbit_camera.h"
#include "settings/settings_store.h"

bool LoadProgramSettings()
{
    const WallpaperCatalog& catalog = g_app.catalog;
    const SettingsLoad load =
        LoadSettings(g_app.settings, catalog.Wallpapers.empty() ? std::wstring() : catalog.Wallpapers.front().Path);
    // On this false return the current path, the menu, the camera and the tour are all left
    // untouched.
    if (load.NoWallpaper)
        return false;
    // The one place the current wallpaper is set before anything shows it.
    const StartWallpaper start = WallpaperToStartWith(load.WallpaperPath);
    g_app.CurrentWallpaperPath = start.Path;
    // Position 0 means the stored wallpaper was kept, so LastWpIn stays as it was loaded.
    if (start.Position != 0)
        g_app.settings.LastWpIn = start.Position;
    TranslateProgramMenu();
    SetOrbitCamera(g_app.camera, load.Camera.Radius, load.Camera.Azimuth, load.Camera.Elevation);
    if (load.FirstStart)
        BeginFirstStartTour(g_app.tour, g_app.frame.FrameClock);
    return true;
}

void SaveProgramSettings()
{
    const OrbitAngles angles = SavedCameraAngles(g_app.camera, g_app.tour);
    SaveSettings(g_app.settings, g_app.CurrentWallpaperPath.c_str(), {angles.Radius, angles.Azimuth, angles.Elevation});
}

bool TakeNextWallpaperToStartWith(const std::vector<std::wstring>& tried)
{
    const WallpaperCatalog& catalog = g_app.catalog;
    const int count = static_cast<int>(catalog.Wallpapers.size());
    const int following = NextWallpaperPosition(PositionOfWallpaper(catalog, g_app.CurrentWallpaperPath.c_str()), count);
    const int position = FirstUnmarkedPosition(following, count, [&](int at) {
        const std::wstring& path = WallpaperAt(catalog, at)->Path;
        // The paths are compared without regard to case, so a tried path that differs only in case
        // still counts as tried.
        for (const std::wstring& each : tried)
            if (lstrcmpiW(each.c_str(), path.c_str()) == 0)
                return true;
        return WallpaperMarked(path);
    });
    // 0 means no candidate is left, so the current path and LastWpIn stay unchanged.
    if (position == 0)
        return false;
    g_app.CurrentWallpaperPath = WallpaperAt(catalog, position)->Path;
    g_app.settings.LastWpIn = position;
    return true;
}

StartWallpaper WallpaperToStartWith(const std::wstring& stored)
{
    const WallpaperCatalog& catalog = g_app.catalog;
    // An unmarked stored wallpaper is kept with position 0 and shows no balloon.
    if (!WallpaperMarked(stored))
        return {stored, 0};
    const int count = static_cast<int>(catalog.Wallpapers.size());
    const int following = NextWallpaperPosition(PositionOfWallpaper(catalog, stored.c_str()), count);
    const int position = FirstUnmarkedWallpaper(catalog, following);
    // Every other wallpaper is marked, or there is none: the stored one stays, with no balloon.
    if (position == 0)
        return {stored, 0};
    const std::wstring text = L"\"" + WallpaperMenuName(stored) + L"\" ended Skyvane last time, so \"" +
                              WallpaperAt(catalog, position)->Name +
                              L"\" is shown instead. Pick it in the wallpaper menu to try it again.";
    ShowTrayBalloon(g_app.tray, L"A wallpaper was left out", text.c_str(), L"");
    return {WallpaperAt(catalog, position)->Path, position};
}
