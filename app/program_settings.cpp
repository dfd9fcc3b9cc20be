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
    const SettingsLoad load = LoadSettings(g_app.settings, g_app.CurrentWallpaperPath);
    if (load.NoWallpaper)
        return false;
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

void AvoidWallpaperThatEndedARun()
{
    const WallpaperCatalog& catalog = g_app.catalog;
    const std::wstring skipped = g_app.CurrentWallpaperPath;
    if (!WallpaperMarked(skipped))
        return;
    const int count = static_cast<int>(catalog.Wallpapers.size());
    const int following = NextWallpaperPosition(PositionOfWallpaper(catalog, skipped.c_str()), count);
    const int position = FirstUnmarkedWallpaper(catalog, following);
    if (position == 0)
        return;
    g_app.CurrentWallpaperPath = WallpaperAt(catalog, position)->Path;
    g_app.settings.LastWpIn = position;
    const size_t slash = skipped.find_last_of(L'\\');
    std::wstring name = slash == std::wstring::npos ? skipped : skipped.substr(slash + 1);
    if (name.size() > 5)
        name.erase(name.size() - 5);
    const std::wstring text = L"\"" + name + L"\" ended Skyvane last time, so \"" + WallpaperAt(catalog, position)->Name +
                              L"\" is shown instead. Pick it in the wallpaper menu to try it again.";
    ShowTrayBalloon(g_app.tray, L"A wallpaper was left out", text.c_str(), L"");
}
