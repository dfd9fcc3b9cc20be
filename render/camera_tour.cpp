/*
 * Moves the camera from stop to stop on a clock and shows each stop's caption. AdvanceTour runs
 * once a frame: it places the camera between MoveFrom and MoveTo by the time elapsed over
 * MoveDuration, settles it on arrival, and starts the next move once the interval has passed.
 * TourReferenceTime is both the start of the current move and the base of the interval to the next
 * one. The other functions steer the tour by setting that time earlier or later, or by setting the
 * flags AdvanceTour reads.
 */
#include "render/camera_tour.h"

#include "render/fonts.h"
#include "render/orbit_camera.h"

static const DWORD BuiltInStopCount = 8;
static const float MillisecondsPerMinute = 60000.0f;
static const DWORD FirstStartFinishFrames = 2;
static const DWORD FirstStartMoveDuration = 8000;
static const DWORD FirstStartCaptionDuration = 7000;
// Backdating by this much makes the first move due at once for intervals under two minutes: with
// an interval of 0.5 minutes, 30000 < 120000.
static const DWORD FirstStartTourDue = 120000;
static const DWORD TourMoveDuration = 30000;
static const DWORD TourCaptionDuration = 23000;

void BuildBuiltInStops(CameraTour& tour)
{
    static const CameraStop stops[BuiltInStopCount] = {
        {0.0f, 1.0f, 17.0f},   {-12.0f, 1.0f, 12.0f}, {-17.0f, 1.0f, 0.0f}, {-12.0f, 1.0f, -12.0f},
        {0.0f, 1.0f, -17.0f}, {12.0f, 1.0f, -12.0f},  {17.0f, 1.0f, 0.0f},  {12.0f, 1.0f, 12.0f},
    };
    // Keys 0 to 7 match TourStopIndex directly, so StopPosition can look a built-in stop up by its
    // index.
    tour.BuiltInStops.clear();
    for (DWORD i = 0; i < BuiltInStopCount; ++i)
        tour.BuiltInStops[static_cast<int>(i)] = stops[i];
}

RECT CaptionRectFor(UINT displayWidth, UINT displayHeight)
{
    // For 1920x1080 this gives left 341, top 834, right 1579 and bottom 1019: the right margin
    // mirrors the left one, so the text centres.
    RECT rect;
    rect.left = static_cast<LONG>(displayWidth * 0.1777);
    rect.top = static_cast<LONG>(displayHeight * 0.773);
    rect.right = static_cast<LONG>(displayWidth) - rect.left;
    rect.bottom = static_cast<LONG>(displayHeight * 0.944);
    return rect;
}

// Each product and sum is rounded to 32 bits on its own, as the stored
// positions always are.
static float Along(float from, float to, float progress)
{
    const float span = to - from;
    const float step = progress * span;
    return from + step;
}

static D3DXVECTOR3 StopPosition(const std::map<int, CameraStop>& stops, DWORD index, const D3DXVECTOR3& otherwise)
{
    // An index with no stop yields `otherwise`, the camera's current position, so a move to it
    // leaves the camera where it stands.
    const auto stop = stops.find(static_cast<int>(index));
    if (stop == stops.end())
        return otherwise;
    return D3DXVECTOR3(stop->second.X, stop->second.Y, stop->second.Z);
}

static void ShowStopCaption(CameraTour& tour, const SceneDescriptor& scene, DWORD frameClock)
{
    // By index also on the built-in stops: a one-stop wallpaper's caption
    // belongs to built-in stop 0.
    const auto caption = scene.Captions.find(static_cast<int>(tour.TourStopIndex));
    if (caption == scene.Captions.end())
        return;
    // At most 127 characters and a terminator; a longer caption is cut. CaptionShownAt starts the
    // time that ExpireCaption measures.
    lstrcpynW(tour.CaptionText, caption->second.c_str(), 128);
    tour.CaptionVisible = true;
    tour.CaptionShownAt = frameClock;
}

static void SettleAtStop(CameraTour& tour, OrbitCamera& camera, const SceneDescriptor& scene,
                         const AppSettings& settings, DWORD frameClock)
{
    // The move ends before the orbit is synced, so the orbit takes over at the position the last
    // step left.
    tour.TourMoving = false;
    SyncOrbitFromPosition(camera);
    StopBorderRotation(camera);
    // A caption still showing keeps its own start time rather than being restarted.
    if (!tour.CaptionVisible && settings.UseCaptions)
        ShowStopCaption(tour, scene, frameClock);
    // A single-step request is used up by this arrival.
    tour.StepRequest = false;
}

static TourRequest Arrive(CameraTour& tour, OrbitCamera& camera, const SceneDescriptor& scene,
                          const AppSettings& settings, DWORD frameClock)
{
    TourRequest request;
    SettleAtStop(tour, camera, scene, settings, frameClock);
    // The first-start round ends when it comes back round to stop 0; the host is asked for two
    // extra frames first.
    if (settings.FirstStartTour && tour.TourStopIndex == 0) {
        request.PostFirstStartDone = true;
        request.ExtraFrames = FirstStartFinishFrames;
    }
    return request;
}

static bool NextMoveDue(const CameraTour& tour, const AppSettings& settings, DWORD frameClock)
{
    // No new move while one is under way, and none unless the tour is on or a single step was
    // asked for.
    if (!(settings.ChangeCamPos || tour.StepRequest) || tour.TourMoving)
        return false;
    // The subtraction is done in DWORD, so it stays right across a wrap of the clock. For example,
    // with an interval of 2.5 minutes a move becomes due once more than 150000 ms have passed.
    const float sinceLastStart = static_cast<float>(frameClock - tour.TourReferenceTime);
    return sinceLastStart > settings.ChangeCamInterval * MillisecondsPerMinute;
}

static void StartMove(CameraTour& tour, const OrbitCamera& camera, const SceneDescriptor& scene, DWORD frameClock)
{
    // One millisecond back, so a frame with the same clock still sees 1 ms elapsed.
    tour.TourReferenceTime = frameClock - 1;
    tour.MoveFrom = camera.Position;
    tour.TourMoving = true;
    // LastStopIndex 0 selects the eight built-in stops. With LastStopIndex 3 the stops go 1, 2, 3,
    // 0, 1, and so on.
    const bool builtIn = scene.LastStopIndex == 0;
    const DWORD lastIndex = builtIn ? BuiltInStopCount - 1 : static_cast<DWORD>(scene.LastStopIndex);
    tour.TourStopIndex += 1;
    if (tour.TourStopIndex > lastIndex)
        tour.TourStopIndex = 0;
    tour.MoveTo = StopPosition(builtIn ? tour.BuiltInStops : scene.CameraStops, tour.TourStopIndex, camera.Position);
}

// Not an arrival of the first-start round: that round has yet to begin.
static void ArriveAtFirstStop(CameraTour& tour, OrbitCamera& camera, const SceneDescriptor& scene,
                              const AppSettings& settings, DWORD frameClock)
{
    // This is cleared even when there is no stop 0, so the jump is tried only once.
    tour.FirstStopDue = false;
    const auto first = scene.CameraStops.find(0);
    if (first == scene.CameraStops.end())
        return;
    camera.Position = D3DXVECTOR3(first->second.X, first->second.Y, first->second.Z);
    tour.TourStopIndex = 0;
    // Hiding the caption first lets SettleAtStop show stop 0's caption fresh.
    tour.CaptionVisible = false;
    SettleAtStop(tour, camera, scene, settings, frameClock);
    // The timer is restarted after settling, so the next move comes one whole interval after this
    // jump.
    RestartTourTimer(tour, frameClock);
}

TourRequest AdvanceTour(CameraTour& tour, OrbitCamera& camera, const SceneDescriptor& scene,
                        const AppSettings& settings, DWORD frameClock)
{
    TourRequest request;
    // This runs before the move code, so the jump and any move it triggers happen in the same
    // frame.
    if (tour.FirstStopDue)
        ArriveAtFirstStop(tour, camera, scene, settings, frameClock);
    if (tour.TourMoving) {
        const DWORD elapsed = frameClock - tour.TourReferenceTime;
        // Not clamped: the last frame of a move lands just past the stop.
        tour.MoveProgress = static_cast<float>(elapsed) / static_cast<float>(tour.MoveDuration);
        camera.Position.x = Along(tour.MoveFrom.x, tour.MoveTo.x, tour.MoveProgress);
        camera.Position.y = Along(tour.MoveFrom.y, tour.MoveTo.y, tour.MoveProgress);
        camera.Position.z = Along(tour.MoveFrom.z, tour.MoveTo.z, tour.MoveProgress);
        // The test is strictly greater, so on the arrival frame the progress is just above 1.
        if (elapsed > tour.MoveDuration)
            request = Arrive(tour, camera, scene, settings, frameClock);
    }
    // In the same call, so with an interval of 0 the next move starts in
    // the frame of the arrival.
    if (NextMoveDue(tour, settings, frameClock))
        StartMove(tour, camera, scene, frameClock);
    return request;
}

DWORD TakeRequestedTourFrames(CameraTour& tour)
{
    const DWORD frames = tour.ExtraFramesDue;
    // It is reset as it is read, so each request is returned only once.
    tour.ExtraFramesDue = 0;
    return frames;
}

void StartAtFirstStop(CameraTour& tour)
{
    tour.FirstStopDue = true;
}

void CancelTourMove(CameraTour& tour, OrbitCamera& camera, const AppSettings& settings, DWORD frameClock)
{
    if (tour.TourMoving) {
        tour.TourMoving = false;
        SyncOrbitFromPosition(camera);
        StopBorderRotation(camera);
        // A second more than one interval ago, so the next move is due at
        // once. Truncated through a signed value: early after boot the
        // result is below zero and wraps like every other clock difference.
        const double interval = static_cast<double>(settings.ChangeCamInterval) * MillisecondsPerMinute;
        // For example, an interval of 1 minute at clock 100000 gives 39000. The next frame then
        // sees 61000 ms elapsed, which is more than 60000, so a move is due.
        const double due = frameClock - interval - 1000.0;
        tour.TourReferenceTime = static_cast<DWORD>(static_cast<long long>(due));
    }
    // The caption and the step request are cleared whether or not a move was in progress.
    tour.CaptionVisible = false;
    tour.StepRequest = false;
}

void KeepTourStopInRange(CameraTour& tour, const SceneDescriptor& scene)
{
    // Compared as DWORD, LastStopIndex 0 (the built-in tour) sends any index above 0 back to 0.
    if (tour.TourStopIndex > static_cast<DWORD>(scene.LastStopIndex))
        tour.TourStopIndex = 0;
}

void RestartTourTimer(CameraTour& tour, DWORD frameClock)
{
    tour.TourReferenceTime = frameClock - 1;
}

void BeginFirstStartTour(CameraTour& tour, DWORD frameClock)
{
    // First-start timings are 8000 ms moves and 7000 ms captions; EndFirstStartTour restores 30000
    // and 23000.
    tour.MoveDuration = FirstStartMoveDuration;
    tour.CaptionDuration = FirstStartCaptionDuration;
    tour.TourReferenceTime = frameClock - FirstStartTourDue;
}

void EndFirstStartTour(CameraTour& tour)
{
    tour.MoveDuration = TourMoveDuration;
    tour.CaptionDuration = TourCaptionDuration;
}

void MakeCameraChangeDue(CameraTour& tour, float intervalMinutes, DWORD frameClock, bool singleStep)
{
    const double ms = static_cast<double>(intervalMinutes) * 60000.0;
    // For example, 2 minutes at clock 500000 gives 380000. That is exactly one interval elapsed,
    // and NextMoveDue needs more than that, so the move starts on the next later frame.
    tour.TourReferenceTime = frameClock - static_cast<DWORD>(static_cast<long long>(ms));
    if (singleStep)
        tour.StepRequest = true;
}

void ExpireCaption(CameraTour& tour, DWORD frameClock)
{
    // The unsigned difference hides the caption once more than CaptionDuration ms have passed
    // since it was shown.
    if (frameClock - tour.CaptionShownAt > tour.CaptionDuration)
        tour.CaptionVisible = false;
}

void DrawCaption(RenderParts& parts, DWORD frameClock)
{
    CameraTour& tour = parts.tour;
    if (parts.graphics.CaptionFont != nullptr) {
        RECT area = tour.CaptionRect;
        DrawOverlayText(parts.graphics, parts.graphics.CaptionFont, tour.CaptionText, area, DT_CENTER | DT_WORDBREAK,
                        parts.settings.FontColor);
    }
    ExpireCaption(tour, frameClock);
}
