#pragma once
#include <windows.h>
#include <vector>
#include "app/program_mode.h"
#include "app/shell_state.h"

// What the cover test needs to know of one top-level window.
struct CoverWindowFacts {
    bool Visible;
    bool ToolWindow;
    bool Minimised;
    bool Owned;
    // One of the shell's own desktop windows ("Progman", "WorkerW"): the
    // desktop itself, which the newer layers draw inside.
    bool ShellDesktop = false;
};

// Hidden, tool, minimised and owned windows and the shell's own desktop
// windows never cover the desktop.
bool WindowMayCover(const CoverWindowFacts& facts);

// Counts the frame; the check proper runs on every 51st frame while the
// desktop is free and on every frame while it stays covered.
bool CoverCheckDue(FrameLoopState& frame);

// The frames a frame begun `elapsed` ms after the last one stands for, the
// last one lasting `frameTime`: at least itself, and every frame time the
// loop slept through while nothing was drawn.
DWORD FrameSlotsPassed(DWORD elapsed, DWORD frameTime);

// How many frame times from the last frame the next check comes.
DWORD FramesToCoverCheck(const FrameLoopState& frame);

struct CoverOutcome {
    int TrayIcon;      // icon resource to show now, 0 to leave the icon alone
    DWORD SleepMs;     // how long this frame waits
    bool SwitchOff;    // the covered time has run out
};

// Books one check's result against the covered counters.
CoverOutcome RecordCoverResult(FrameLoopState& frame, bool covered, bool switchInProgress);

// Tracks cursor movement; true when the cursor has been still for more than
// three minutes and no mode switch is running.
bool IdleCursorExpired(FrameLoopState& frame, POINT cursor, DWORD frameClock, bool switchInProgress);

// What the check of a frame found: how much longer the frame lasts (its
// wait is the frame loop's), whether the shell's windows followed a change
// of monitors (DisplayChanged), and whether the covered or idle time ran
// out (SwitchOff). The mode is the message loop's to change.
struct CoverCheckResult {
    DWORD Wait = 0;
    ModeEvent ShellWindows = ModeEvent::None;
    ModeEvent Expired = ModeEvent::None;
};

// The check of the frame: a covered desktop slows the frames down to one a
// second, and stays covered too long or an idle cursor switches off. A rest
// condition (rest_rules.h) counts as covered, and no frame is drawn then.
CoverCheckResult CoverCheck();
// The frames a still picture let the loop sleep through, `elapsed` ms
// since the frame before, count toward the check.
void CountFramesSlept(DWORD elapsed);
// A power or session notice: the rest conditions are read now and the
// check runs in the next frame, at once, so a rest begins and ends at once.
void CheckCoverNow();
// Switched on again: nothing counts as covered, and the next frame looks.
void CheckCoverAfterResume();
// Adds the rectangle of a window that may cover the desktop to the list of
// RECTs the parameter points to.
BOOL CALLBACK CoveringWindowTest(HWND window, LPARAM windows);
// Whether the top-level windows cover every monitor now.
bool DesktopCoveredNow();
// SwitchOff when the cursor has been still too long, else None.
ModeEvent IdleCursorCheck();
