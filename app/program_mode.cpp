#include "app/program_mode.h"

namespace {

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

ModeStep Wait(const ModeState& state)
{
    ModeState waiting = state;
    waiting.ScreenSaverWaiting = true;
    return {waiting, waiting, ModeAction::None};
}

ModeStep ToScreenSaver(const ModeState& state, ProgramMode returnTo)
{
    ModeState next = state;
    next.Mode = ProgramMode::ScreenSaver;
    next.ReturnTo = returnTo;
    next.ScreenSaverWaiting = false;
    return {next, next, ModeAction::EnterScreenSaver};
}

ModeStep LeaveScreenSaver(const ModeState& state)
{
    switch (state.ReturnTo) {
    case ProgramMode::Shutdown:
        return Change(state, ProgramMode::LeavingScreenSaver, ProgramMode::Shutdown,
                      ModeAction::LeaveScreenSaverToShutdown);
    case ProgramMode::Exiting:
        return Change(state, ProgramMode::Exiting, ProgramMode::Exiting, ModeAction::LeaveScreenSaverAndEnd);
    default:
        return Change(state, ProgramMode::LeavingScreenSaver, ProgramMode::Running,
                      ModeAction::LeaveScreenSaverToRunning);
    }
}

ModeStep FromStarting(const ModeState& state, ModeEvent event)
{
    switch (event) {
    case ModeEvent::StartDone:
        if (state.ReturnTo == ProgramMode::Exiting)
            return ToScreenSaver(state, ProgramMode::Exiting);
        return Change(state, state.ReturnTo, state.ReturnTo, ModeAction::None);
    case ModeEvent::ScreenSaverAsked: return Wait(state);
    default: return Stay(state);
    }
}

ModeStep FromRunning(const ModeState& state, ModeEvent event)
{
    switch (event) {
    case ModeEvent::Toggle:
    case ModeEvent::SwitchOff:
        return Change(state, ProgramMode::SwitchingOff, ProgramMode::Shutdown, ModeAction::EnterShutdown);
    case ModeEvent::ScreenSaverAsked: return ToScreenSaver(state, ProgramMode::Running);
    case ModeEvent::ReloadNeeded:
        return Change(state, ProgramMode::Reloading, ProgramMode::Running, ModeAction::Reload);
    case ModeEvent::WallpaperChanged:
        return Change(state, ProgramMode::Running, ProgramMode::Running, ModeAction::GuardWallpaper);
    default: return Stay(state);
    }
}

ModeStep FromShutdown(const ModeState& state, ModeEvent event)
{
    switch (event) {
    case ModeEvent::Toggle:
    case ModeEvent::SwitchOn:
        return Change(state, ProgramMode::SwitchingOn, ProgramMode::Running, ModeAction::Resume);
    case ModeEvent::ScreenSaverAsked: return ToScreenSaver(state, ProgramMode::Shutdown);
    default: return Stay(state);
    }
}

ModeStep FromScreenSaver(const ModeState& state, ModeEvent event)
{
    if (event == ModeEvent::ScreenSaverLeft)
        return LeaveScreenSaver(state);
    return Stay(state);
}

}  // namespace

ModeState StartingMode(RunMode runMode)
{
    ModeState state;
    state.Mode = ProgramMode::Starting;
    switch (runMode) {
    case RunMode::AutostartShutdown: state.ReturnTo = ProgramMode::Shutdown; break;
    case RunMode::ScreenSaver: state.ReturnTo = ProgramMode::Exiting; break;
    case RunMode::Normal:
    case RunMode::Autostart: state.ReturnTo = ProgramMode::Running; break;
    }
    return state;
}

ModeStep StepMode(const ModeState& state, ModeEvent event)
{
    if (state.Mode == ProgramMode::Exiting)
        return Stay(state);
    // An exit asked for in the middle of a change lets the change finish;
    // the message loop then leaves.
    if (event == ModeEvent::ExitAsked)
        return Change(state, ProgramMode::Exiting, ProgramMode::Exiting, ModeAction::AskToEnd);
    switch (state.Mode) {
    case ProgramMode::Starting: return FromStarting(state, event);
    case ProgramMode::Running: return FromRunning(state, event);
    case ProgramMode::Shutdown: return FromShutdown(state, event);
    case ProgramMode::ScreenSaver: return FromScreenSaver(state, event);
    case ProgramMode::Reloading:
    case ProgramMode::LeavingScreenSaver:
        // A reload whose device came only on a later attempt ends here.
        if (event == ModeEvent::ReloadDone)
            return Change(state, ProgramMode::Running, ProgramMode::Running, ModeAction::None);
        return event == ModeEvent::ScreenSaverAsked ? Wait(state) : Stay(state);
    case ProgramMode::SwitchingOff:
    case ProgramMode::SwitchingOn:
        // The change lets sent messages in; a second one waits or is refused.
        return event == ModeEvent::ScreenSaverAsked ? Wait(state) : Stay(state);
    case ProgramMode::Exiting: break;
    }
    return Stay(state);
}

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
