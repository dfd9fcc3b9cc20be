#pragma once
#include <windows.h>

#include "render/render_parts.h"

// What a frame of the tour asks of the rest of the program.
struct TourRequest {
    bool PostFirstStartDone = false;  // WM_COMMAND IDM_FIRST_START_DONE to the host window
    DWORD ExtraFrames = 0;            // complete frames before that command is handled
};

// The stops the tour visits when the wallpaper brings fewer than two.
void BuildBuiltInStops(CameraTour& tour);

// Where captions go on a display of this size.
RECT CaptionRectFor(UINT displayWidth, UINT displayHeight);

// The tour's clocks as the program loads at `now`: the interval to the
// first move starts now.
void StartTourClocks(CameraTour& tour, DWORD now);

// One frame of the tour at `frameClock`: moves the camera along a move in
// progress, handles the arrival and starts the next move when it is due.
// The extra frames an arrival asks for are kept in the tour as well
// (TakeRequestedTourFrames).
TourRequest AdvanceTour(CameraTour& tour, OrbitCamera& camera, const SceneDescriptor& scene,
                        const AppSettings& settings, DWORD frameClock);

// The complete frames the tour asked for since the last call, which the
// frame loop renders right after the frame that asked.
DWORD TakeRequestedTourFrames(CameraTour& tour);

// The next frame starts the camera at the wallpaper's first stop, as if the
// tour had just arrived there; the next move is one interval later.
void StartAtFirstStop(CameraTour& tour);

// The tour stops moving the camera: the orbit takes over where it stands
// and a border turn in progress stops with it.
void StopTourMove(CameraTour& tour, OrbitCamera& camera);

// Ends a camera move in progress and hides the caption; the next move is
// due at once.
void CancelTourMove(CameraTour& tour, OrbitCamera& camera, const AppSettings& settings, DWORD frameClock);

// A new wallpaper's descriptor may have fewer stops than the tour was at.
void KeepTourStopInRange(CameraTour& tour, const SceneDescriptor& scene);

// The next move is one whole interval away from `frameClock`.
void RestartTourTimer(CameraTour& tour, DWORD frameClock);

// The short first-start round: quick moves and captions, the first move due
// at once; and the normal timings once it is over.
void BeginFirstStartTour(CameraTour& tour, DWORD frameClock);
void EndFirstStartTour(CameraTour& tour);

// Makes the next move due now, as if `intervalMinutes` had passed; with
// `singleStep` one move is made even while the tour is off.
void MakeCameraChangeDue(CameraTour& tour, float intervalMinutes, DWORD frameClock, bool singleStep);

// The caption's time, at a frame's step before the tour moves: the frame
// that finds its time over still shows it, and the next step takes it away.
void ExpireCaption(CameraTour& tour, DWORD frameClock);
