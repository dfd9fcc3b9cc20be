/*
 * Moves a camera that orbits the origin, frame by frame, and builds its view and projection
 * matrices. The camera holds radius, azimuth and elevation plus the position derived from them.
 * StepOrbitCamera returns a new camera: it sets the cursor offsets, turns the angles while the
 * cursor rests on a desktop edge, clamps them to the wallpaper's limits and recomputes the
 * position. During a moving tour it leaves the angles and position alone. BuildCameraTransforms
 * then looks at the origin from the position and, while the middle-button look is active, turns
 * the view in place. The zoom, press and release helpers change the same fields between frames.
 */
#include "render/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "render/desktop_edges.h"

static const float Pi = 3.1415927f;
static const float QuarterPi = 0.7853982f;
static const float TwoPi = 6.2831855f;

static const float FieldOfView = QuarterPi;
static const float NearPlane = 1.0f;
static const float FarPlane = 1000.0f;

static const LONG BorderWidth = 3;
static const float BorderSpeedGain = 0.00017f;
static const float BorderSpeedDecay = 0.000047f;
static const float SideSpeedCap = 0.04f;
static const double VerticalSpeedCap = 0.03;
static const double BorderSpeedPeriod = 134.0;

static const double CursorOffsetRange = 0.1;
static const double CursorOffsetCentre = 0.05;
static const double EyesSpringBack = 1.34;
static const double EyesRest = 0.001;

// Elevation 0 with azimuth 0 puts the camera on +x at `radius`, and azimuth pi/2 puts it on +z.
// Elevation pi/2 is straight above on +y, whatever the azimuth.
D3DXVECTOR3 OrbitPosition(float radius, float azimuth, float elevation)
{
    return D3DXVECTOR3(radius * std::cos(azimuth) * std::cos(elevation), radius * std::sin(elevation),
                       radius * std::sin(azimuth) * std::cos(elevation));
}

OrbitAngles OrbitAnglesOf(const D3DXVECTOR3& p)
{
    OrbitAngles angles;
    angles.Radius = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    angles.Elevation = std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z));
    angles.Azimuth = std::atan2(p.z, p.x);
    return angles;
}

// The angles and the position are set together so that they agree; no limits are applied here.
void SetOrbitCamera(OrbitCamera& camera, float radius, float azimuth, float elevation)
{
    camera.Radius = radius;
    camera.Azimuth = azimuth;
    camera.Elevation = elevation;
    camera.Position = OrbitPosition(radius, azimuth, elevation);
}

// The whole desktop, where the cursor's place between its edges counts;
// false before any monitor is known.
static bool DesktopArea(const CameraFrameInput& frame, RECT& area)
{
    // An empty rectangle would make AcrossX and AcrossY divide by zero, so callers skip the cursor
    // in that case.
    area = DesktopBounds(frame.Monitors);
    return area.right > area.left && area.bottom > area.top;
}

// How far across the desktop the cursor is, 0 at its left or top edge and
// 1 at its right or bottom one.
static double AcrossX(const CameraFrameInput& frame, const RECT& area)
{
    // The share is not clamped. On a desktop from 0 to 3840, a cursor at x 960 gives 0.25.
    return static_cast<double>(frame.CursorPos.x - area.left) / static_cast<double>(area.right - area.left);
}

static double AcrossY(const CameraFrameInput& frame, const RECT& area)
{
    return static_cast<double>(frame.CursorPos.y - area.top) / static_cast<double>(area.bottom - area.top);
}

// The turn one edge gives this frame. The cap is tested before the gain, so
// one step may pass it; the speed is not clamped at 0 after the decay.
static double BorderTurn(bool atEdge, float& speed, double cap, float t)
{
    // At a 16 ms frame on the left edge, starting from speed 0: the speed becomes 16·0.00017 =
    // 0.00272, the turn is 16·0.00272/134 ≈ 0.000325 rad, and the decay of 16·0.000047 = 0.000752
    // leaves 0.001968. Off the edge only the decay runs.
    if (atEdge && speed < cap)
        speed += t * BorderSpeedGain;
    if (!(speed > 0.0f))
        return 0.0;
    const double turn = t * speed / BorderSpeedPeriod;
    speed -= t * BorderSpeedDecay;
    return turn;
}

static void RotateAtBorders(OrbitCamera& camera, const CameraFrameInput& frame)
{
    const float t = static_cast<float>(frame.FrameTime);
    const DesktopEdges edges = EdgesUnderCursor(frame.CursorPos, frame.Monitors, BorderWidth);
    // Left raises the azimuth and right lowers it; top raises the elevation and bottom lowers it.
    // Each edge keeps its own speed, so a corner turns both axes at once.
    double turn = BorderTurn(edges.Left, camera.BorderSpeedLeft, SideSpeedCap, t);
    camera.Azimuth = static_cast<float>(camera.Azimuth + turn);
    turn = BorderTurn(edges.Right, camera.BorderSpeedRight, SideSpeedCap, t);
    camera.Azimuth = static_cast<float>(camera.Azimuth - turn);
    turn = BorderTurn(edges.Top, camera.BorderSpeedUp, VerticalSpeedCap, t);
    camera.Elevation = static_cast<float>(camera.Elevation + turn);
    turn = BorderTurn(edges.Bottom, camera.BorderSpeedDown, VerticalSpeedCap, t);
    camera.Elevation = static_cast<float>(camera.Elevation - turn);
}

static void KeepWithinLimits(OrbitCamera& camera, const SceneDescriptor& limits)
{
    // Snapped, not wrapped by the remainder.
    if (camera.Azimuth > TwoPi)
        camera.Azimuth = 0.0f;
    else if (camera.Azimuth < 0.0f)
        camera.Azimuth = TwoPi;
    // Upper limit first, so the lower one wins when a wallpaper's limits cross.
    camera.Elevation = std::max(std::min(camera.Elevation, limits.AngleHigher), limits.AngleLower);
    // The radius is clamped in the same order, so RadiusMin wins over a smaller RadiusMax.
    camera.Radius = std::max(std::min(camera.Radius, limits.RadiusMax), limits.RadiusMin);
}

OrbitCamera StepOrbitCamera(const OrbitCamera& camera, const CameraFrameInput& frame, const AppSettings& settings,
                            const SceneDescriptor& limits)
{
    // The step works on a copy; AdvanceFrame assigns the result back.
    OrbitCamera next = camera;
    RECT desktop;
    // On a desktop 1920 wide with the cursor at x 1440, the offset is 0.75·0.1 − 0.05 = 0.025 rad.
    // It runs from −0.05 at the left edge to 0.05 at the right.
    if (settings.CursorRotate && !frame.TourMoving && DesktopArea(frame, desktop)) {
        next.CursorOffsetA = static_cast<float>(AcrossX(frame, desktop) * CursorOffsetRange - CursorOffsetCentre);
        next.CursorOffsetB = static_cast<float>(AcrossY(frame, desktop) * CursorOffsetRange - CursorOffsetCentre);
    }
    // The offsets are still updated during a tour, but the angles, limits and position are left as
    // they were.
    if (frame.TourMoving)
        return next;
    // Border turning pauses while the middle-button look is active. If border turning, cursor
    // rotation, the look and wheel zoom are all off, the step returns before clamping.
    if (settings.BorderRotate) {
        if (!next.EyesRotateActive)
            RotateAtBorders(next, frame);
    } else if (!settings.CursorRotate && !next.EyesRotateActive && !settings.WhelZoom) {
        return next;
    }
    KeepWithinLimits(next, limits);
    // The offsets shift only the position, never the stored angles, so they do not build up from
    // frame to frame.
    next.Position =
        OrbitPosition(next.Radius, next.Azimuth - next.CursorOffsetA, next.Elevation - next.CursorOffsetB);
    return next;
}

D3DXVECTOR3 SceneLightDirection(const D3DXVECTOR3& position)
{
    // A Direct3D light's direction is the way its rays travel: from the
    // camera toward the target, so the faces the camera sees are the lit ones.
    const D3DXVECTOR3 rays = -position;
    D3DXVECTOR3 direction;
    D3DXVec3Normalize(&direction, &rays);
    return direction;
}

// An angle smaller than 0.001 in size snaps to exactly zero, which is what lets the spring-back
// end.
static float AtRest(float angle)
{
    return std::fabs(angle) < EyesRest ? 0.0f : angle;
}

void ApplyEyesLook(OrbitCamera& camera, const CameraFrameInput& frame, D3DXMATRIX& view)
{
    RECT desktop;
    if (camera.MiddleHeld) {
        if (DesktopArea(frame, desktop)) {
            // The target runs from −pi/4 at the left or top edge to +pi/4 at the right or bottom,
            // and each frame closes a tenth of the gap. Off the button, the angles divide by 1.34
            // each frame: 0.2 rad snaps to rest after 19 frames.
            const float targetYaw = static_cast<float>(AcrossX(frame, desktop) * Pi / 2) - QuarterPi;
            const float targetPitch = static_cast<float>(AcrossY(frame, desktop) * Pi / 2) - QuarterPi;
            camera.EyesYaw += (targetYaw - camera.EyesYaw) / 10;
            camera.EyesPitch += (targetPitch - camera.EyesPitch) / 10;
        }
    } else {
        camera.EyesYaw = static_cast<float>(camera.EyesYaw / EyesSpringBack);
        camera.EyesPitch = static_cast<float>(camera.EyesPitch / EyesSpringBack);
    }
    camera.EyesYaw = AtRest(camera.EyesYaw);
    camera.EyesPitch = AtRest(camera.EyesPitch);
    // Both angles at zero end the look, even while the button is held.
    if (camera.EyesYaw == 0.0f && camera.EyesPitch == 0.0f)
        camera.EyesRotateActive = false;

    // In view space, after the look-at: the eyes turn, the camera stays.
    D3DXMATRIX yaw, pitch;
    D3DXMatrixRotationY(&yaw, camera.EyesYaw);
    D3DXMatrixRotationX(&pitch, camera.EyesPitch);
    view = view * (yaw * pitch);
}

// The projection uses pi/4 and the aspect passed in, not a monitor view's field, and the world
// matrix is the identity. Only the up vector's direction matters to the look-at, not its length.
CameraTransforms BuildCameraTransforms(OrbitCamera& camera, const CameraFrameInput& frame, float aspectRatio)
{
    static const D3DXVECTOR3 target(0.0f, 0.0f, 0.0f);
    static const D3DXVECTOR3 up(0.0f, 0.1f, 0.0f);
    CameraTransforms transforms;
    D3DXMatrixLookAtLH(&transforms.View, &camera.Position, &target, &up);
    // Because the look is applied inside the build, each build also springs its angles back and
    // may end it, so the pace of the spring-back follows how often the build runs.
    if (camera.EyesRotateActive)
        ApplyEyesLook(camera, frame, transforms.View);
    D3DXMatrixPerspectiveFovLH(&transforms.Projection, FieldOfView, aspectRatio, NearPlane, FarPlane);
    D3DXMatrixIdentity(&transforms.World);
    return transforms;
}

// Reads the angles back from the position. The azimuth is moved into 0..2pi, so −pi/2 becomes
// 3pi/2. The cursor offsets are left as they are.
void SyncOrbitFromPosition(OrbitCamera& camera)
{
    const OrbitAngles angles = OrbitAnglesOf(camera.Position);
    camera.Radius = angles.Radius;
    camera.Elevation = angles.Elevation;
    // The angle's sign, not z's: at z = -0 atan2 gives -pi, which belongs in range too.
    camera.Azimuth = angles.Azimuth < 0.0f ? angles.Azimuth + TwoPi : angles.Azimuth;
}

void StopBorderRotation(OrbitCamera& camera)
{
    // The speeds are zeroed only when their sum is positive; otherwise they are left as they are.
    if (camera.BorderSpeedLeft + camera.BorderSpeedRight + camera.BorderSpeedUp + camera.BorderSpeedDown > 0.0f) {
        camera.BorderSpeedLeft = 0.0f;
        camera.BorderSpeedRight = 0.0f;
        camera.BorderSpeedUp = 0.0f;
        camera.BorderSpeedDown = 0.0f;
    }
}

OrbitAngles SavedCameraAngles(const OrbitCamera& camera, const CameraTour& tour)
{
    // Mid-move the angles are stale: the tour drives the position itself.
    if (tour.TourMoving)
        return OrbitAnglesOf(camera.Position);
    // Outside a tour the stored angles are returned, without the cursor offsets.
    return {camera.Radius, camera.Azimuth, camera.Elevation};
}

void ZoomCamera(OrbitCamera& camera, LONG wheel, DWORD frameTime)
{
    camera.Radius = ZoomedRadius(camera.Radius, wheel, frameTime);
}

// Positive wheel values move the camera in: a wheel of 120 over a 16 ms frame takes 120/50000·16 =
// 0.0384 off the radius. Nothing is clamped here; StepOrbitCamera's limits apply when that step
// clamps.
float ZoomedRadius(float radius, LONG wheel, DWORD frameTime)
{
    return static_cast<float>(static_cast<double>(radius) -
                              static_cast<double>(wheel) / 50000.0 * static_cast<double>(frameTime));
}

// Starts the look. Releasing the button only lets the angles spring back, and ApplyEyesLook ends
// the look once both reach rest.
void PressEyesButton(OrbitCamera& camera)
{
    camera.MiddleHeld = true;
    camera.EyesRotateActive = true;
}

void ReleaseEyesButton(OrbitCamera& camera)
{
    camera.MiddleHeld = false;
}
