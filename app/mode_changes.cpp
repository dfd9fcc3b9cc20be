#include "app/mode_changes.h"

#include <cstdlib>

#include "app/command_rules.h"
#include "app/cover_check.h"
#include "app/frame_loop.h"
#include "app/host_window.h"
#include "app/program_exit.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/shell_tree.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "packages/failed_wallpapers.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "packages/screen_saver_window.h"
#include "packages/wallpaper_catalog.h"
#include "render/camera_tour.h"
#include "render/monitor_views.h"
#include "render/wallpaper_fade.h"
#include "settings/settings_store.h"

namespace {

void ReleaseProgramGraphics()
{
    WallpaperParts parts = ProgramWallpaper();
    ReleaseGraphics(parts, true);
}

// The user's old wallpaper starts to fall away, unless it already does.
void StartFadeFromOldWallpaper()
{
    if (g_app.fade.FadeActive)
        return;
    StartWallpaperFade(g_app.fade, g_app.graphics.Device,
                       {OldWallpaperPicture(g_app.desktop), g_app.desktop.SavedDesktopColour}, g_app.frame.FrameTime);
}

void SwitchOff()
{
    ShowSwitchedOff(g_app.tray, true);
    // The snapshot is read from the back buffer, which a present leaves empty.
    ComposeCurrentPicture();
    GiveDesktopBack(g_app.desktop, g_app.graphics.Device, SnapshotArea(g_app.graphics, g_app.shell.WallpaperSpans));
    ReleaseProgramGraphics();
    CloseDesktopLayer(g_app.desktop);
    SetComposition(true);
}

void SwitchOn()
{
    ShowSwitchedOff(g_app.tray, false);
    SetComposition(false);
    TakeDesktopAgain(g_app.desktop, ProgramLayerRequest());
    WallpaperParts parts = ProgramWallpaper();
    ResumeGraphicsAfterShutdown(parts, ProgramDisplay());
}

void EnterScreenSaver()
{
    GetCursorPos(&g_app.shell.ScreenSaverCursor);
    WallpaperParts parts = ProgramWallpaper();
    g_app.shell.HostWindowStyle = EnterScreenSaverMode(parts, ProgramDisplay());
}

// Full screen no more: the host window hidden again behind everything.
void HideHostWindow()
{
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
    HideScreenSaverWindow(g_app.shell.HostWindow, g_app.shell.HostWindowStyle);
}

// False while the reload back onto the desktop waits for its next attempt.
bool LeaveScreenSaver(ModeAction action)
{
    ShowCursor(TRUE);
    if (action == ModeAction::LeaveScreenSaverAndEnd) {
        AskToEnd();
        return true;
    }
    bool done = true;
    if (action == ModeAction::LeaveScreenSaverToShutdown)
        SwitchOff();
    else
        done = ReloadSceneOrExit();
    HideHostWindow();
    TellScreenSaverToQuit();
    return done;
}

// Somebody else changed the wallpaper or the desktop colour: show their
// picture falling away and take the desktop back.
void GuardWallpaper()
{
    if (LookAtWallpaperChange(g_app.desktop) != WallpaperChange::Theirs)
        return;
    StartFadeFromOldWallpaper();
    DrawFrame();
    TakeDesktopBack(g_app.desktop, ProgramLayerRequest());
}

// False when the change goes on after this returns (a reload waiting for
// its next attempt): its mode holds until then.
bool CarryOut(ModeAction action)
{
    switch (action) {
    case ModeAction::None: break;
    case ModeAction::EnterShutdown: SwitchOff(); break;
    case ModeAction::Resume: SwitchOn(); break;
    case ModeAction::EnterScreenSaver: EnterScreenSaver(); break;
    case ModeAction::LeaveScreenSaverToRunning:
    case ModeAction::LeaveScreenSaverToShutdown:
    case ModeAction::LeaveScreenSaverAndEnd: return LeaveScreenSaver(action);
    case ModeAction::Reload: return ReloadSceneOrExit();
    case ModeAction::ReloadForDisplay: return ReloadForNewDisplay();
    case ModeAction::GuardWallpaper: GuardWallpaper(); break;
    case ModeAction::AskToEnd: AskToEnd(); break;
    }
    return true;
}

// What follows a change once its mode holds, as the next notices: a resume
// looks at once whether a window covers the desktop, and what waited for
// the change comes in.
void Settle(ModeAction action)
{
    if (action == ModeAction::Resume)
        CheckCoverAfterResume();
    const ModeState& mode = g_app.mode;
    if (mode.Mode == ProgramMode::Starting || mode.Mode == ProgramMode::Exiting || ChangeUnderWay(mode))
        return;
    std::deque<ModeEvent>& queued = g_app.notices.Queued;
    if (mode.SwitchOffWaiting && !InScreenSaver(mode))
        queued.push_back(ModeEvent::SwitchOff);
    if (mode.SuspendWaiting)
        queued.push_back(ModeEvent::Suspend);
    if (mode.ScreenSaverWaiting)
        queued.push_back(ModeEvent::ScreenSaverAsked);
}

void CarryOutNotice(ModeEvent event)
{
    const ModeStep step = StepMode(g_app.mode, event);
    g_app.mode = step.During;
    // Whatever a change does to the desktop or the device, the next frame
    // shows the scene again.
    if (step.Action != ModeAction::None)
        MarkSceneRenewed();
    // False: the change goes on after this returns (a reload waiting for
    // its next attempt), and its mode holds until then.
    if (!CarryOut(step.Action))
        return;
    g_app.mode = step.After;
    Settle(step.Action);
}

}  // namespace

void ChangeMode(ModeEvent event)
{
    ModeNotices& notices = g_app.notices;
    if (event != ModeEvent::None)
        notices.Queued.push_back(event);
    // A change, or a frame, lets sent messages in: what they ask for waits
    // until it is over.
    if (notices.Changing || notices.InFrame)
        return;
    notices.Changing = true;
    while (!notices.Queued.empty()) {
        const ModeEvent next = notices.Queued.front();
        notices.Queued.pop_front();
        CarryOutNotice(next);
    }
    notices.Changing = false;
}

void ActOnFrameFindings(const FrameFindings& findings)
{
    if (findings.WallpaperDue)
        AutoChangeWallpaper();
    for (int i = 0; i < findings.EventCount; ++i)
        g_app.notices.Queued.push_back(findings.Events[i]);
    // With what came in during the frame.
    ChangeMode(ModeEvent::None);
}

void EnterExitMode()
{
    g_app.mode = StepMode(g_app.mode, ModeEvent::ExitAsked).After;
}

void EndStartup()
{
    ChangeMode(ModeEvent::StartDone);
}

void EnterDesktopLayer()
{
    TakeDesktop(g_app.desktop);
    StartFadeFromOldWallpaper();
    ClearDesktopPicture(g_app.desktop, ProgramLayerRequest());
}

void LeaveDesktopLayer()
{
    if (g_app.desktop.DesktopTaken) {
        ComposeCurrentPicture();
        GiveDesktopBack(g_app.desktop, g_app.graphics.Device, SnapshotArea(g_app.graphics, g_app.shell.WallpaperSpans));
        ReleaseProgramGraphics();
    }
    CloseDesktopLayer(g_app.desktop);
}

static void ActOnSwitch(SwitchOutcome outcome)
{
    if (outcome == SwitchOutcome::ResumeNeeded)
        ChangeMode(ModeEvent::SwitchOn);
}

// Loading lets sent messages in: a command that comes meanwhile is told
// the switch is under way. The flag of a switch inside another stays.
template <typename Step>
void DuringSwitch(Step step)
{
    SwitchState& switching = g_app.switching;
    const bool outer = switching.SwitchUnderWay;
    switching.SwitchUnderWay = true;
    step();
    switching.SwitchUnderWay = outer;
}

void PickWallpaper(int position)
{
    const WallpaperEntry* entry = WallpaperAt(g_app.catalog, position);
    // Picked by hand, a wallpaper that once ended a run gets its chance again.
    if (entry != nullptr)
        ClearWallpaperMark(entry->Path);
    if (entry != nullptr &&
        (lstrcmpiW(entry->Path.c_str(), g_app.CurrentWallpaperPath.c_str()) != 0 || SwitchedOff(g_app.mode))) {
        const std::wstring path = entry->Path;
        DuringSwitch([&] {
            WallpaperParts parts = ProgramWallpaper();
            MarkSceneRenewed();
            ActOnSwitch(SwitchToWallpaper(parts, ProgramDisplay(), path.c_str()));
        });
    }
    g_app.settings.LastWpIn = position;
}

// The scene is up after a switch, or waits for the resume while switched off.
static bool WallpaperShown()
{
    return SwitchedOff(g_app.mode) || g_app.scene.Mesh != nullptr;
}

// The wallpaper shown before comes back after a failed switch, as far as
// the mode now allows: a lock or a switch-off that came meanwhile holds.
static void RevertToWallpaper(const std::wstring& before)
{
    switch (RevertAfterFailedSwitch(g_app.mode, !before.empty())) {
    case RevertStep::Nothing: break;
    case RevertStep::KeepAsCurrent: g_app.CurrentWallpaperPath = before; break;
    case RevertStep::LoadAgain: {
        WallpaperParts parts = ProgramWallpaper();
        ActOnSwitch(SwitchToWallpaper(parts, ProgramDisplay(), before.c_str()));
        break;
    }
    }
}

bool ShowWallpaperFile(const std::wstring& meshPath)
{
    bool shown = false;
    DuringSwitch([&] {
        const std::wstring before = g_app.CurrentWallpaperPath;
        const int position = PositionOfWallpaper(g_app.catalog, meshPath.c_str());
        if (position != 0) {
            PickWallpaper(position);
        } else if (lstrcmpiW(meshPath.c_str(), before.c_str()) != 0 || SwitchedOff(g_app.mode)) {
            WallpaperParts parts = ProgramWallpaper();
            ActOnSwitch(SwitchToWallpaper(parts, ProgramDisplay(), meshPath.c_str()));
        }
        shown = g_app.switching.HeldFailure == WallpaperFailure::None &&
                lstrcmpiW(g_app.CurrentWallpaperPath.c_str(), meshPath.c_str()) == 0 && WallpaperShown();
        if (!shown)
            RevertToWallpaper(before);
    });
    return shown;
}

bool StepWallpaper(int direction)
{
    const int count = static_cast<int>(g_app.catalog.Wallpapers.size());
    if (count == 0)
        return false;
    int from = PositionOfWallpaper(g_app.catalog, g_app.CurrentWallpaperPath.c_str());
    if (from == 0)
        from = g_app.settings.LastWpIn;
    PickWallpaper(direction > 0 ? NextWallpaperPosition(from, count) : PreviousWallpaperPosition(from, count));
    return true;
}

void AutoChangeWallpaper()
{
    const AppSettings& settings = g_app.settings;
    if (settings.AutoChangeW == 0 ||
        !AutoChangeDue(g_app.frame.FrameClock, g_app.switching.LastAutoChange, settings.AutoChangeW))
        return;
    const int position = AutoChangePosition(g_app.catalog, settings.LastWpIn);
    g_app.settings.LastWpIn = position;
    DuringSwitch([&] {
        WallpaperParts parts = ProgramWallpaper();
        const SwitchOutcome outcome = AutoChangeStep(parts, ProgramDisplay(), g_app.catalog, position);
        MarkSceneRenewed();
        ActOnSwitch(outcome);
    });
}

// One attempt; after a failed one the next waits on the timer, so nothing
// holds the program's thread meanwhile.
static bool AttemptReload()
{
    SwitchState& switching = g_app.switching;
    switching.ReloadAttemptsMade += 1;
    WallpaperParts parts = ProgramWallpaper();
    // A wallpaper that failed to load was reported; the device is there, so
    // the reload is over all the same, as after a pick of a missing one.
    if (TryReloadOnNewDevice(parts, ProgramDisplay()) != ReloadOutcome::NoDevice) {
        switching.ReloadAttemptsMade = 0;
        return true;
    }
    if (switching.ReloadAttemptsMade < ReloadAttempts) {
        SetTimer(g_app.shell.HostWindow, ReloadRetryTimer, ReloadRetryDelay, nullptr);
        return false;
    }
    // Nothing is left on a device: the scene cannot be shown any more.
    AbandonDesktopLayer(g_app.desktop);
    ExitProgram();
}

bool ReloadForNewDisplay()
{
    FitDesktopPictureToMonitors(g_app.desktop, ProgramLayerRequest());
    return ReloadSceneOrExit();
}

bool ReloadSceneOrExit()
{
    FitLayerWindow(g_app.desktop, g_app.settings.MonitorLayout);
    WallpaperParts parts = ProgramWallpaper();
    ReleaseGraphics(parts, true);
    g_app.switching.ReloadAttemptsMade = 0;
    return AttemptReload();
}

void RetryReload()
{
    KillTimer(g_app.shell.HostWindow, ReloadRetryTimer);
    if (g_app.switching.ReloadAttemptsMade == 0 || g_app.mode.Mode == ProgramMode::Exiting)
        return;
    if (AttemptReload()) {
        MarkSceneRenewed();
        ChangeMode(ModeEvent::ReloadDone);
    }
}

void ShellRestarted()
{
    RestoreTrayIcon(g_app.tray);
    if (FindDesktopLayerAgain(g_app.desktop, ProgramLayerRequest(), SwitchedOff(g_app.mode), InScreenSaver(g_app.mode)))
        ChangeMode(ModeEvent::ReloadNeeded);
}

void FinishFirstStartTour()
{
    if (g_app.mode.Mode != ProgramMode::Running || !g_app.settings.FirstStartTour)
        return;
    FinishFirstStart(g_app.settings);
    EndFirstStartTour(g_app.tour);
    ChangeMode(ModeEvent::SwitchOff);
}
