#include "app/program_settings.h"

#include "app/program_options.h"
#include "app/skyvane_state.h"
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
