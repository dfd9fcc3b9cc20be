/*
 * Works out the program's mode changes without acting on them: StepMode takes a ModeState and a
 * notice and returns the state to keep while the action is carried out (During), the state once it
 * is done (After), and the action. Notices that come where they must wait are kept as flags in the
 * state, for the caller to feed back once the change is over. ReturnTo names where start-up or a
 * screen saver run leads, and WakeSwitchesOn whether a wake puts the wallpaper back on.
 */
#include "app/program_mode.h"

namespace {

// Copies the whole state, waiting flags, ReturnTo and WakeSwitchesOn included, and replaces only
// the mode.
ModeState With(ModeState state, ProgramMode mode)
{
    state.Mode = mode;
    return state;
}

ModeStep Stay(const ModeState& state)
{
    return {state, state, ModeAction::None};
}

ModeStep Change(const ModeState& state, ProgramMode during, ProgramMode after, ModeAction action)
{
    return {With(state, during), With(state, after), action};
}

// Whether `event` waits in the mode for the change under way to be over
// (or, for a lock, for the screen saver's run to end).
bool Waits(const ModeState& state, ModeEvent event)
{
    // Only these four can be kept for later; where they do not wait, they and every other notice
    // go on to the mode's own rule.
    const bool kept = event == ModeEvent::ScreenSaverAsked || event == ModeEvent::SwitchOff ||
                      event == ModeEvent::Suspend || event == ModeEvent::Woke;
    switch (state.Mode) {
    case ProgramMode::Starting:
    case ProgramMode::SwitchingOn:
    case ProgramMode::Reloading:
    case ProgramMode::LeavingScreenSaver: return kept;
    // Already on its way off: only the screen saver is left for later.
    case ProgramMode::SwitchingOff: return event == ModeEvent::ScreenSaverAsked;
    // A switch-off waits for the end of a run that returns to the running wallpaper; with any
    // other ReturnTo it is not kept.
    case ProgramMode::ScreenSaver: return event == ModeEvent::SwitchOff && state.ReturnTo == ProgramMode::Running;
    case ProgramMode::Running:
    case ProgramMode::Shutdown:
    case ProgramMode::Exiting: return false;
    }
    return false;
}

// Kept for later. A wake that comes before the change is over makes a
// waiting suspend pointless: the sleep has been and gone.
ModeStep Wait(const ModeState& state, ModeEvent event)
{
    ModeState waiting = state;
    switch (event) {
    case ModeEvent::ScreenSaverAsked: waiting.ScreenSaverWaiting = true; break;
    case ModeEvent::SwitchOff: waiting.SwitchOffWaiting = true; break;
    case ModeEvent::Suspend: waiting.SuspendWaiting = true; break;
    case ModeEvent::Woke: waiting.SuspendWaiting = false; break;
    default: break;
    }
    return {waiting, waiting, ModeAction::None};
}

// The notice is taken now: whatever of it waited is over.
ModeState TakeUp(ModeState state, ModeEvent event)
{
    // StepMode calls this before the mode's rule, so the flag is cleared even when that rule then
    // ignores the notice.
    switch (event) {
    case ModeEvent::ScreenSaverAsked: state.ScreenSaverWaiting = false; break;
    case ModeEvent::SwitchOff: state.SwitchOffWaiting = false; break;
    case ModeEvent::Suspend: state.SuspendWaiting = false; break;
    default: break;
    }
    return state;
}

// No passing mode: During and After are both ScreenSaver, and ReturnTo records where leaving it
// goes.
ModeStep ToScreenSaver(const ModeState& state, ProgramMode returnTo)
{
    ModeState next = state;
    next.Mode = ProgramMode::ScreenSaver;
    next.ReturnTo = returnTo;
    return {next, next, ModeAction::EnterScreenSaver};
}

ModeStep LeaveScreenSaver(const ModeState& state)
{
    switch (state.ReturnTo) {
    case ProgramMode::Shutdown:
        return Change(state, ProgramMode::LeavingScreenSaver, ProgramMode::Shutdown,
                      ModeAction::LeaveScreenSaverToShutdown);
    case ProgramMode::Exiting:
        // A run started only for the screen saver ends the program: the mode goes straight to
        // Exiting, which StepMode does not leave.
        return Change(state, ProgramMode::Exiting, ProgramMode::Exiting, ModeAction::LeaveScreenSaverAndEnd);
    default:
        return Change(state, ProgramMode::LeavingScreenSaver, ProgramMode::Running,
                      ModeAction::LeaveScreenSaverToRunning);
    }
}

// Switched off for the sleep; a wallpaper that ran comes back on waking.
ModeStep SwitchOffForSleep(const ModeState& state, bool wasRunning)
{
    ModeState next = state;
    next.WakeSwitchesOn = wasRunning;
    return Change(next, ProgramMode::SwitchingOff, ProgramMode::Shutdown, ModeAction::EnterShutdown);
}

ModeStep FromStarting(const ModeState& state, ModeEvent event)
{
    ModeState next = state;
    switch (event) {
    case ModeEvent::StartedSwitchedOff: next.ReturnTo = ProgramMode::Shutdown; return {next, next, ModeAction::None};
    case ModeEvent::StartedForScreenSaver: next.ReturnTo = ProgramMode::Exiting; return {next, next, ModeAction::None};
    // StartDone changes only the mode, except for a run started for the screen saver, which enters
    // it with Exiting as the way out.
    case ModeEvent::StartDone:
        if (state.ReturnTo == ProgramMode::Exiting)
            return ToScreenSaver(state, ProgramMode::Exiting);
        return Change(state, state.ReturnTo, state.ReturnTo, ModeAction::None);
    default: return Stay(state);
    }
}

ModeStep FromRunning(const ModeState& state, ModeEvent event)
{
    switch (event) {
    case ModeEvent::Toggle:
    case ModeEvent::SwitchOff:
        // Toggle and SwitchOff both switch off; in SwitchingOff only a screen saver request is
        // kept, so other notices meanwhile are dropped.
        return Change(state, ProgramMode::SwitchingOff, ProgramMode::Shutdown, ModeAction::EnterShutdown);
    case ModeEvent::Suspend: return SwitchOffForSleep(state, true);
    case ModeEvent::ScreenSaverAsked: return ToScreenSaver(state, ProgramMode::Running);
    case ModeEvent::ReloadNeeded:
        // Both reloads hold Reloading until the device is back; when that takes a later attempt,
        // ReloadDone in FromChange ends it.
        return Change(state, ProgramMode::Reloading, ProgramMode::Running, ModeAction::Reload);
    case ModeEvent::DisplayChanged:
        return Change(state, ProgramMode::Reloading, ProgramMode::Running, ModeAction::ReloadForDisplay);
    case ModeEvent::WallpaperChanged:
        // The guard stays in Running for During and After, so nothing waits while a changed
        // wallpaper is handled.
        return Change(state, ProgramMode::Running, ProgramMode::Running, ModeAction::GuardWallpaper);
    default: return Stay(state);
    }
}

ModeStep SwitchBackOn(const ModeState& state)
{
    ModeState next = state;
    // Clearing the flag keeps a later wake from switching on a wallpaper the user turned off again
    // after this resume.
    next.WakeSwitchesOn = false;
    return Change(next, ProgramMode::SwitchingOn, ProgramMode::Running, ModeAction::Resume);
}

ModeStep FromShutdown(const ModeState& state, ModeEvent event)
{
    switch (event) {
    case ModeEvent::Toggle:
    case ModeEvent::SwitchOn: return SwitchBackOn(state);
    // A wake restores only a wallpaper a sleep switched off: SwitchOffForSleep, or a screen saver
    // run ended by the sleep, sets WakeSwitchesOn.
    case ModeEvent::Woke: return state.WakeSwitchesOn ? SwitchBackOn(state) : Stay(state);
    case ModeEvent::ScreenSaverAsked: return ToScreenSaver(state, ProgramMode::Shutdown);
    default: return Stay(state);
    }
}

ModeStep FromScreenSaver(const ModeState& state, ModeEvent event)
{
    switch (event) {
    case ModeEvent::ScreenSaverLeft: return LeaveScreenSaver(state);
    // The run ends with the sleep, over a switched-off desktop.
    case ModeEvent::Suspend: {
        // A run started for the screen saver ends the program on a sleep, as on any other way out.
        if (state.ReturnTo == ProgramMode::Exiting)
            return LeaveScreenSaver(state);
        // Otherwise the way out becomes Shutdown: ReturnTo Running gives WakeSwitchesOn true and
        // LeaveScreenSaverToShutdown, so the wake brings the wallpaper back; ReturnTo Shutdown
        // gives false.
        ModeState next = state;
        next.WakeSwitchesOn = state.ReturnTo == ProgramMode::Running;
        next.ReturnTo = ProgramMode::Shutdown;
        return LeaveScreenSaver(next);
    }
    // Any other notice is dropped, its waiting flag already cleared; a switch-off during a run
    // that returns to a switched-off desktop ends here.
    default: return Stay(state);
    }
}

// A change that lets messages in, or one that waits for the next attempt
// of its reload.
ModeStep FromChange(const ModeState& state, ModeEvent event)
{
    // LeavingScreenSaver counts as a reload, since leaving to the running wallpaper reloads the
    // scene and can need later attempts too.
    const bool reloading = state.Mode == ProgramMode::Reloading || state.Mode == ProgramMode::LeavingScreenSaver;
    // A reload whose device came only on a later attempt ends here.
    if (reloading && event == ModeEvent::ReloadDone)
        return Change(state, ProgramMode::Running, ProgramMode::Running, ModeAction::None);
    return Stay(state);
}

}  // namespace

// Normal and autostart runs give None, which no mode's rule acts on, so they start from
// ModeState()'s own values.
ModeEvent StartEventOf(RunMode runMode)
{
    switch (runMode) {
    case RunMode::AutostartShutdown: return ModeEvent::StartedSwitchedOff;
    case RunMode::ScreenSaver: return ModeEvent::StartedForScreenSaver;
    case RunMode::Normal:
    case RunMode::Autostart: return ModeEvent::None;
    }
    return ModeEvent::None;
}

ModeState StartingMode(RunMode runMode)
{
    return StepMode(ModeState(), StartEventOf(runMode)).After;
}

ModeStep StepMode(const ModeState& state, ModeEvent event)
{
    if (state.Mode == ProgramMode::Exiting)
        return Stay(state);
    // An exit asked for in the middle of a change lets the change finish;
    // the message loop then leaves.
    if (event == ModeEvent::ExitAsked)
        return Change(state, ProgramMode::Exiting, ProgramMode::Exiting, ModeAction::AskToEnd);
    // Waiting is looked at before TakeUp, so a kept notice only sets its flag and the mode's rule
    // does not see it.
    if (Waits(state, event))
        return Wait(state, event);
    const ModeState taken = TakeUp(state, event);
    switch (state.Mode) {
    case ProgramMode::Starting: return FromStarting(taken, event);
    case ProgramMode::Running: return FromRunning(taken, event);
    case ProgramMode::Shutdown: return FromShutdown(taken, event);
    case ProgramMode::ScreenSaver: return FromScreenSaver(taken, event);
    case ProgramMode::SwitchingOff:
    case ProgramMode::SwitchingOn:
    case ProgramMode::Reloading:
    case ProgramMode::LeavingScreenSaver: return FromChange(taken, event);
    case ProgramMode::Exiting: break;
    }
    return Stay(state);
}

// Where a mode leads somewhere, ReturnTo decides: a screen saver begun from Shutdown counts as
// switched off throughout its run.
bool SwitchedOff(const ModeState& state)
{
    switch (state.Mode) {
    case ProgramMode::SwitchingOff:
    case ProgramMode::Shutdown: return true;
    case ProgramMode::Starting:
    case ProgramMode::ScreenSaver:
    case ProgramMode::LeavingScreenSaver: return state.ReturnTo == ProgramMode::Shutdown;
    default: return false;
    }
}

bool InScreenSaver(const ModeState& state)
{
    // LeavingScreenSaver still counts, so Settle queues a waiting switch-off only once the leave
    // is over.
    return state.Mode == ProgramMode::ScreenSaver || state.Mode == ProgramMode::LeavingScreenSaver;
}

bool DrawsFrames(const ModeState& state)
{
    return state.Mode == ProgramMode::Running || state.Mode == ProgramMode::ScreenSaver;
}

bool ChangeUnderWay(const ModeState& state)
{
    switch (state.Mode) {
    case ProgramMode::SwitchingOff:
    case ProgramMode::SwitchingOn:
    case ProgramMode::Reloading:
    case ProgramMode::LeavingScreenSaver: return true;
    default: return false;
    }
}

const char* ModeName(ProgramMode mode)
{
    switch (mode) {
    case ProgramMode::Starting: return "Starting";
    case ProgramMode::Running: return "Running";
    case ProgramMode::SwitchingOff: return "SwitchingOff";
    case ProgramMode::Shutdown: return "Shutdown";
    case ProgramMode::SwitchingOn: return "SwitchingOn";
    case ProgramMode::Reloading: return "Reloading";
    case ProgramMode::ScreenSaver: return "ScreenSaver";
    case ProgramMode::LeavingScreenSaver: return "LeavingScreenSaver";
    case ProgramMode::Exiting: return "Exiting";
    }
    return "?";
}

const char* ModeEventName(ModeEvent event)
{
    switch (event) {
    case ModeEvent::None: return "None";
    case ModeEvent::StartedSwitchedOff: return "StartedSwitchedOff";
    case ModeEvent::StartedForScreenSaver: return "StartedForScreenSaver";
    case ModeEvent::StartDone: return "StartDone";
    case ModeEvent::Toggle: return "Toggle";
    case ModeEvent::SwitchOff: return "SwitchOff";
    case ModeEvent::SwitchOn: return "SwitchOn";
    case ModeEvent::ScreenSaverAsked: return "ScreenSaverAsked";
    case ModeEvent::ScreenSaverLeft: return "ScreenSaverLeft";
    case ModeEvent::ReloadNeeded: return "ReloadNeeded";
    case ModeEvent::DisplayChanged: return "DisplayChanged";
    case ModeEvent::ReloadDone: return "ReloadDone";
    case ModeEvent::Suspend: return "Suspend";
    case ModeEvent::Woke: return "Woke";
    case ModeEvent::WallpaperChanged: return "WallpaperChanged";
    case ModeEvent::ExitAsked: return "ExitAsked";
    }
    return "?";
}
