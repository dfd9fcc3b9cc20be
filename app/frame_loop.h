#pragma once
#include <windows.h>
#include <d3d9.h>
#include "app/shell_state.h"

static const DWORD MinimumFrameTime = 20;

// How long a frame that took `elapsed` ms still has to wait.
DWORD FrameSleepFor(DWORD elapsed);

struct MeshModeLook {
    D3DFILLMODE FillMode;
    D3DBLEND SourceBlend;
    D3DBLEND DestinationBlend;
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

// One complete frame: the mouse pass, then the frame drawn and presented;
// the end of the first-start round is posted to the host window.
void DrawFrame();

// The complete frames the tour asked for, right after the frame that asked.
void RenderRequestedTourFrames();

// The frame loop's step: automatic change, cursor, the frame and the frames
// the tour asked for, mesh mode, the cover check and the wait to 20 ms.
void RunFrame();
void MeshModeCycle();
void CALLBACK DesktopSwitchHook(HWINEVENTHOOK hook, DWORD event, HWND window, LONG objectId,
                                LONG childId, DWORD eventThread, DWORD eventTime);
