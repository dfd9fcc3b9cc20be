#pragma once
#include <windows.h>
#include <d3d9.h>
#include "app/host_window.h"
#include "app/program_mode.h"
#include "app/shell_state.h"
#include "render/graphics_device.h"

static const DWORD MinimumFrameTime = 20;

// How long a frame that took `elapsed` ms still has to wait.
DWORD FrameSleepFor(DWORD elapsed);

struct MeshModeLook {
    DrawLook Look;
    DWORD Period;
};

MeshModeLook MeshModeLookFor(DWORD phase);

// Moves the cycle on when the current phase has run its time; true when the
// phase changed and the new look has to be applied.
bool AdvanceMeshModePhase(FrameLoopState& frame, DWORD frameClock);

// Raises the system timer resolution to 1 ms for the program's life, so a
// 5 ms sleep is 5 ms and not a whole 15.6 ms tick; ended by CleanExit.
void BeginFramePacing();
void EndFramePacing();

// One complete frame whatever changed: the mouse pass, the frame step,
// then the picture drawn and presented; the end of the first-start round is
// posted to the host window.
void DrawFrame();

// The complete frames the tour asked for, right after the frame that asked.
void RenderRequestedTourFrames();

// What the checks of a frame found. A frame changes no mode and loads no
// wallpaper: the message loop acts on its findings once it is over
// (ActOnFrameFindings).
struct FrameFindings {
    bool WallpaperDue = false;  // the automatic change's time is up
    static const int MostEvents = 4;
    ModeEvent Events[MostEvents] = {};
    int EventCount = 0;
};

// The frame loop's step: the cursor, the mouse pass and the camera step,
// the picture drawn only when it changed (and the frames the tour asked
// for), mesh mode, and the checks: the automatic change, the screen saver's
// cursor, a lost device, the cover check. It sets how long the frame lasts
// (at least 20 ms, a second while covered or resting) but does not wait,
// and returns what the checks found.
FrameFindings RunFrame();

// In the screen saver's run, a cursor more than a few pixels from where
// the run began ends it; ScreenSaverLeft then, else None. Asked on every
// mouse message and every frame: a move made while the full-screen window
// is not yet on the screen reaches another window.
ModeEvent CursorLeftScreenSaver(POINT cursor);
ModeEvent CursorLeftScreenSaverNow();

// Milliseconds until the next frame is due: a frame that began at
// `frameClock` lasts `frameTime` ms. 0 when it is due now (clock differences
// are unsigned, so a frame long past is always due).
DWORD NextFrameWait(DWORD now, DWORD frameClock, DWORD frameTime);
// While the picture moves, the next frame comes at the cap; while it stands
// still, when the first timer of the tour, the captions, mesh mode, the
// automatic change, a lost device or the cover check comes due, unless the
// mouse or a message comes first.
DWORD TimeToNextFrame();

// Blocks until a message arrives for this thread or `timeoutMs` have passed
// (INFINITE: until a message arrives); while the picture stands still, a
// change of the mouse ends the wait too. Messages already waiting return at
// once.
void WaitForMessages(DWORD timeoutMs);

// The wallpaper, the device or the window is new: the next frame draws.
void MarkSceneRenewed();
// The system asked for the picture again (a window that covered the
// desktop went, the wallpaper window was exposed): the next frame presents
// it even when nothing changed.
void AskForRepaint();

// The current picture drawn into the back buffer, not presented, for what
// reads it from there: the snapshot and the screenshot.
void ComposeCurrentPicture();
void TakeScreenshotOfPicture();

// Where the frame loop reads the time (timeGetTime unless a test drives its
// own clock; null puts timeGetTime back).
typedef DWORD (*FrameClockSource)();
void SetFrameClockSource(FrameClockSource source);
DWORD FrameNow();
void MeshModeCycle();

// A desktop switch (the secure desktop, another user's) is followed, once
// the new desktop has settled, by a reload onto a new device; the hook only
// sets the host window's timer, so nothing waits on the program's thread.
static const UINT DesktopSwitchSettleTime = 1700;
void CALLBACK DesktopSwitchHook(HWINEVENTHOOK hook, DWORD event, HWND window, LONG objectId,
                                LONG childId, DWORD eventThread, DWORD eventTime);
ModeEvent DesktopSwitchSettled();
