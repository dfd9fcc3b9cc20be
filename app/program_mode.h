// The program's situation as one value, and every change of it in one
// rule: StepMode says, for the mode now and what happened, which mode holds
// while the change is carried out, which one after it, and what to do.
// The rule is pure; app/mode_changes.cpp carries the steps out.
#pragma once
#include <deque>

#include "app/shell_state.h"

enum class ProgramMode {
    Starting,            // from the single-instance claim to the message loop
    Running,             // the scene on the desktop
    SwitchingOff,        // giving the desktop back
    Shutdown,            // switched off: the last frame is the wallpaper
    SwitchingOn,         // taking the desktop again
    Reloading,           // a new device for the scene after a display change
    ScreenSaver,         // the scene full screen for the screen saver
    LeavingScreenSaver,  // on the way back from it
    Exiting,             // the end was asked for; the message loop leaves
};

struct ModeState {
    ProgramMode Mode = ProgramMode::Starting;
    // Where start-up and the screen saver's run lead: Running, Shutdown, or
    // Exiting for a program started only for the screen saver.
    ProgramMode ReturnTo = ProgramMode::Running;
    // Notices that came while a change was under way, taken up once it is
    // over: a screen saver request, a switch-off (a lock, say) and a suspend.
    bool ScreenSaverWaiting = false;
    bool SwitchOffWaiting = false;
    bool SuspendWaiting = false;
    // The machine went to sleep while the wallpaper ran: it comes back on
    // when the machine wakes.
    bool WakeSwitchesOn = false;
};

enum class ModeEvent {
    None,              // nothing happened
    StartedSwitchedOff,     // the command line starts it switched off
    StartedForScreenSaver,  // ... or only for the screen saver's run
    StartDone,         // start-up is over
    Toggle,            // the tray's double click or its Shutdown item
    SwitchOff,         // a lock, a long cover or idle time, the first-start round's end
    SwitchOn,          // another start of the program, a wallpaper picked while off
    ScreenSaverAsked,  // the screen saver hands its run over
    ScreenSaverLeft,   // the mouse or a key ends it
    ReloadNeeded,      // the desktop changed, the device came back, the shell restarted
    DisplayChanged,    // the monitors changed, or the shell's windows followed them
    ReloadDone,        // a reload's retry made the device at last
    Suspend,           // the machine goes to sleep
    Woke,              // ... and wakes again
    WallpaperChanged,  // the system's wallpaper or colour changed
    ExitAsked,         // the tray's Exit, a close
};

// Every event, for what has to go through all of them.
static const ModeEvent AllModeEvents[] = {
    ModeEvent::None,         ModeEvent::StartedSwitchedOff, ModeEvent::StartedForScreenSaver,
    ModeEvent::StartDone,    ModeEvent::Toggle,             ModeEvent::SwitchOff,
    ModeEvent::SwitchOn,     ModeEvent::ScreenSaverAsked,   ModeEvent::ScreenSaverLeft,
    ModeEvent::ReloadNeeded, ModeEvent::DisplayChanged,     ModeEvent::ReloadDone,
    ModeEvent::Suspend,      ModeEvent::Woke,               ModeEvent::WallpaperChanged,
    ModeEvent::ExitAsked,
};

enum class ModeAction {
    None,
    EnterShutdown,           // the desktop given back, the device released
    Resume,                  // the desktop taken again, the scene on a new device
    EnterScreenSaver,        // the scene full screen on the host window
    LeaveScreenSaverToRunning,
    LeaveScreenSaverToShutdown,
    LeaveScreenSaverAndEnd,  // started only for it: the program ends
    Reload,                  // the scene onto a new device where it is
    ReloadForDisplay,        // the same, with the views and the desktop's picture fitted to the monitors
    GuardWallpaper,          // take the desktop back from somebody else's change
    AskToEnd,                // the message loop leaves, then the program ends
};

// Notices that came while a change was being carried out (a change lets
// sent messages in), and what a change leaves to follow it: taken up in
// order once the change is over, so no change begins inside another.
struct ModeNotices {
    std::deque<ModeEvent> Queued;
    bool Changing = false;
    // A frame runs: a notice that a call of the frame lets in waits for
    // its end, with what the frame itself found.
    bool InFrame = false;
};

struct ModeStep {
    ModeState During;
    ModeState After;
    ModeAction Action;
};

// The event that tells start-up where a start in `runMode` leads (None for
// a start that leads to the running wallpaper).
ModeEvent StartEventOf(RunMode runMode);
// The mode a start in `runMode` is in before start-up is over.
ModeState StartingMode(RunMode runMode);

ModeStep StepMode(const ModeState& state, ModeEvent event);

// The live wallpaper is off: nothing of the desktop is taken for it (also
// while the screen saver runs over a switched-off desktop).
bool SwitchedOff(const ModeState& state);
// The scene is full screen for the screen saver.
bool InScreenSaver(const ModeState& state);
// The message loop draws frames.
bool DrawsFrames(const ModeState& state);
// A change is being carried out; the one that asks is told no.
bool ChangeUnderWay(const ModeState& state);

const char* ModeName(ProgramMode mode);
const char* ModeEventName(ModeEvent event);
