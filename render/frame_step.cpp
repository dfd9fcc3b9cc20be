#include "render/frame_step.h"

#include "render/captions.h"
#include "render/fonts.h"
#include "render/fps_overlay.h"
#include "render/monitor_views.h"
#include "render/orbit_camera.h"
#include "render/wallpaper_fade.h"

TourRequest AdvanceFrame(RenderParts& parts, const FrameInput& frame)
{
    GraphicsState& graphics = parts.graphics;
    OrbitCamera& camera = parts.camera;
    CameraTour& tour = parts.tour;
    // The monitors' views are the camera's projections: laid out anew here,
    // before the frame decides whether its picture changed.
    if (RefreshMonitorViews(graphics, parts.settings.MonitorLayout))
        RemakeOverlayFonts(graphics, parts.settings, parts.captions, parts.frameRate);
    PlaceCaption(graphics, parts.captions);
    // Aimed from where the camera stood before this step: the light follows
    // the camera one frame late.
    graphics.SceneLight.Direction = SceneLightDirection(camera.Position);
    // Before the tour: a stop reached in the frame after a caption's last
    // one shows its own caption.
    if (parts.settings.UseCaptions)
        ExpireCaption(tour, frame.FrameClock);

    const CameraFrameInput cameraFrame = {frame.CursorPos, frame.FrameTime, graphics.Monitors, tour.TourMoving};
    camera = StepOrbitCamera(camera, cameraFrame, parts.settings, parts.descriptor);
    const TourRequest request = AdvanceTour(tour, camera, parts.descriptor, parts.settings, frame.FrameClock);
    graphics.Transforms = BuildCameraTransforms(camera, cameraFrame, graphics.AspectRatio);

    StepWallpaperFade(parts.fade, frame.FrameTime);
    if (parts.settings.ShowFPS) {
        CountFpsFrame(parts.frameRate, frame.FrameTime);
        FormatFpsText(parts.frameRate, tour, camera);
    }
    return request;
}
