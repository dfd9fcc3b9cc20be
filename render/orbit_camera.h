#pragma once
#include <windows.h>
#include <d3dx9.h>

#include <vector>

#include "render/display_monitors.h"
#include "render/render_state.h"
#include "render/scene_state.h"
#include "settings/app_settings.h"

struct OrbitAngles {
    float Radius;
    float Azimuth;
    float Elevation;
};

// What one frame of the camera reads besides its own state.
// The cursor turns the camera over the whole desktop: at its outer edges,
// and by where it is between them.
struct CameraFrameInput {
    POINT CursorPos;
    DWORD FrameTime;
    std::vector<DisplayMonitor> Monitors;  // none before they were first listed
    bool TourMoving;
};

// The eye point for a radius and two angles around the origin.
D3DXVECTOR3 OrbitPosition(float radius, float azimuth, float elevation);

// Radius and angles of an eye point; the azimuth in -pi..pi.
OrbitAngles OrbitAnglesOf(const D3DXVECTOR3& position);

// Places the camera by radius, azimuth and elevation.
void SetOrbitCamera(OrbitCamera& camera, float radius, float azimuth, float elevation);

// One frame of the free orbit: cursor offsets, border rotation, the
// wallpaper's limits and the position they give. While the tour moves the
// camera only the tour changes it.
OrbitCamera StepOrbitCamera(const OrbitCamera& camera, const CameraFrameInput& frame, const AppSettings& settings,
                            const SceneDescriptor& limits);

// Direction of the scene light for a camera at `position`.
D3DXVECTOR3 SceneLightDirection(const D3DXVECTOR3& position);

// Moves the eye angles one frame (toward the cursor while the wheel button is
// held, back to rest otherwise) and turns `view` by them.
void ApplyEyesLook(OrbitCamera& camera, const CameraFrameInput& frame, D3DXMATRIX& view);

// View, projection and world of the frame; runs ApplyEyesLook when eye
// control is active.
CameraTransforms BuildCameraTransforms(OrbitCamera& camera, const CameraFrameInput& frame, float aspectRatio);

// Radius and angles from the position, the azimuth in 0..2pi.
void SyncOrbitFromPosition(OrbitCamera& camera);

// Stops a border rotation in progress: the four speeds go to zero, but only
// when together they add up to more than zero.
void StopBorderRotation(OrbitCamera& camera);

// The angles to keep for the next start.
OrbitAngles SavedCameraAngles(const OrbitCamera& camera, const CameraTour& tour);

// The camera radius after a wheel turn of `wheel` over `frameTime` ms.
float ZoomedRadius(float radius, LONG wheel, DWORD frameTime);
void ZoomCamera(OrbitCamera& camera, LONG wheel, DWORD frameTime);

// The wheel button held (the eyes follow the cursor) and let go (they
// spring back).
void PressEyesButton(OrbitCamera& camera);
void ReleaseEyesButton(OrbitCamera& camera);
