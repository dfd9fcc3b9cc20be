#pragma once
#include <windows.h>

#include "packages/package_state.h"
#include "render/render_state.h"
#include "settings/app_settings.h"

// What a frame of the tour asks of the rest of the program.
struct TourRequest {
    bool PostFirstStartDone = false;  // WM_COMMAND IDM_FIRST_START_DONE to the host window
    DWORD ExtraFrames = 0;            // complete frames before that command is handled
};

// The stops the tour visits when the wallpaper brings fewer than two.
void BuildBuiltInStops(CameraTour& tour);
void BuildBuiltInStops();

// Where captions go on a display of this size.
RECT CaptionRectFor(UINT displayWidth, UINT displayHeight);

// Creates the caption font when captions are on; a font that cannot be made
// turns them off.
void CreateCaptionFont();

// One frame of the tour at `frameClock`: moves the camera along a move in
// progress, handles the arrival and starts the next move when it is due.
TourRequest AdvanceTour(CameraTour& tour, OrbitCamera& camera, const SceneDescriptor& scene,
                        const AppSettings& settings, DWORD frameClock);
// The same for the program's frame (from UpdateCamera, inside the scene).
void AdvanceTour();

// Renders the frames the tour asked for. The frame loop calls it right after
// RenderFrame, so they follow the current frame before any message is handled.
void RenderRequestedTourFrames();

// Ends a camera move in progress; the orbit takes over where it stands.
void CancelTourMove(CameraTour& tour, OrbitCamera& camera, const AppSettings& settings, DWORD frameClock);
void CancelTourMove();

// Counts one frame of `frameTime` ms towards the shown frame rate.
void CountFpsFrame(CameraTour& tour, DWORD frameTime);
// The overlay text for the shown rate and the camera.
void FormatFpsText(CameraTour& tour, const OrbitCamera& camera);
// Hides the caption once it has been on screen long enough.
void ExpireCaption(CameraTour& tour, DWORD frameClock);

// The frame-rate text and the current stop's caption, drawn inside a frame.
void DrawFpsOverlay();
void DrawCaption();
