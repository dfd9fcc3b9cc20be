/*
 * Holds the rules for commands from other processes, and none of them reads global state.
 * AdmitCommand weighs the mode, whether settings are loaded and whether a wallpaper switch is
 * running. From these it carries a verb out, answers Busy, or refuses it with a reason.
 * RevertAfterFailedSwitch picks what becomes of the previous wallpaper after a failed switch.
 * StatusLine turns StatusFacts into one text naming the state, wallpaper, camera stop, layer and
 * each monitor.
 */
#include "app/command_rules.h"

namespace {

Admission Take()
{
    return {CommandStatus::Done, nullptr};
}

const wchar_t* LayerName(LayerKind layer)
{
    switch (layer) {
    case LayerKind::Classic: return L"classic";
    case LayerKind::BehindIcons: return L"behind-icons";
    case LayerKind::Win24H2: return L"24h2";
    }
    // A value outside the three cases falls back to the classic name, so the status line never
    // gets an empty layer.
    return L"classic";
}

std::wstring MonitorText(const RECT& monitor)
{
    // Gives width x height, then the origin with an explicit sign. A 1920 by 1080 monitor at left
    // -1920, top 0 gives "1920x1080-1920+0", since to_wstring already writes the minus.
    return std::to_wstring(monitor.right - monitor.left) + L"x" + std::to_wstring(monitor.bottom - monitor.top) +
           (monitor.left < 0 ? L"" : L"+") + std::to_wstring(monitor.left) + (monitor.top < 0 ? L"" : L"+") +
           std::to_wstring(monitor.top);
}

}  // namespace

Admission AdmitCommand(Verb verb, const ModeState& mode, bool settingsLoaded, bool switchUnderWay)
{
    // The checks run in this order. Status passes even while starting or exiting, and Help is
    // always Malformed. Only after that do Exiting, then start-up, unloaded settings or a change
    // under way, apply.
    if (verb == Verb::Status)
        return Take();
    if (verb == Verb::Help)
        return {CommandStatus::Malformed, nullptr};
    if (mode.Mode == ProgramMode::Exiting)
        return {CommandStatus::Refused, L"Skyvane is ending"};
    if (mode.Mode == ProgramMode::Starting || !settingsLoaded || ChangeUnderWay(mode) || switchUnderWay)
        return {CommandStatus::Busy, nullptr};
    switch (verb) {
    case Verb::Screenshot:
        if (SwitchedOff(mode))
            return {CommandStatus::Refused, L"Skyvane is switched off: there is no frame to save"};
        return Take();
    case Verb::CameraNext:
        if (SwitchedOff(mode))
            return {CommandStatus::Refused, L"Skyvane is switched off: the camera does not move"};
        return Take();
    case Verb::Off:
    case Verb::On:
    case Verb::Toggle:
        if (InScreenSaver(mode))
            return {CommandStatus::Refused, L"the screen saver is showing the scene; switch when it has ended"};
        return Take();
    case Verb::Wallpaper:
    case Verb::Next:
    case Verb::Previous:
    case Verb::Options:
    case Verb::Menu:
    case Verb::Exit:
    case Verb::Status:
    case Verb::Help: break;
    }
    return Take();
}

RevertStep RevertAfterFailedSwitch(const ModeState& mode, bool wallpaperBefore)
{
    // Starting and Exiting are tested before ChangeUnderWay, so an ending program never reloads
    // even when a change is also under way.
    if (!wallpaperBefore || mode.Mode == ProgramMode::Starting || mode.Mode == ProgramMode::Exiting)
        return RevertStep::Nothing;
    if (ChangeUnderWay(mode))
        return RevertStep::KeepAsCurrent;
    // Full screen for the screen saver the scene shows, even over a
    // switched-off desktop; switched off otherwise, a load would switch on.
    if (InScreenSaver(mode))
        return RevertStep::LoadAgain;
    return SwitchedOff(mode) ? RevertStep::KeepAsCurrent : RevertStep::LoadAgain;
}

const wchar_t* StatusStateName(const ModeState& mode, bool covered)
{
    switch (mode.Mode) {
    case ProgramMode::Starting: return L"starting";
    case ProgramMode::Exiting: return L"exiting";
    case ProgramMode::ScreenSaver:
    case ProgramMode::LeavingScreenSaver: return L"screensaver";
    case ProgramMode::SwitchingOff:
    case ProgramMode::Shutdown: return L"off";
    case ProgramMode::Running:
    case ProgramMode::SwitchingOn:
    case ProgramMode::Reloading: return covered ? L"covered" : L"running";
    }
    return L"running";
}

std::wstring StatusLine(const StatusFacts& facts)
{
    std::wstring monitors;
    for (const RECT& monitor : facts.Monitors)
        monitors += (monitors.empty() ? L"" : L",") + MonitorText(monitor);
    return std::wstring(L"state=") + StatusStateName(facts.Mode, facts.Covered) + L" wallpaper=\"" + facts.Wallpaper +
           L"\" stop=" + std::to_wstring(facts.CameraStop) + L" layer=" + LayerName(facts.Layer) +
           L" monitors=" + monitors;
}
