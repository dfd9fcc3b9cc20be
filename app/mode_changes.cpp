#include "app/mode_changes.h"

#include <cstdlib>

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

// The cover check after a resume runs at once, counting from a clean slate.
const DWORD CoverChecksBeforeResumeCheck = 41;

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

void CheckCoverAfterResume()
{
    g_app.frame.DesktopCovered = false;
    g_app.frame.Resting = false;
    g_app.frame.CoverCheckCount = CoverChecksBeforeResumeCheck;
    CoverCheck();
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
    case ModeAction::GuardWallpaper: GuardWallpaper(); break;
    case ModeAction::AskToEnd: AskToEnd(); break;
    }
    return true;
}

// Work that belongs to a mode once it holds: a resume looks at once
// whether a window covers the desktop; a waiting screen saver comes in.
void Settle(ModeAction action)
{
    if (action == ModeAction::Resume)
        CheckCoverAfterResume();
    if (!g_app.mode.ScreenSaverWaiting || ChangeUnderWay(g_app.mode) || g_app.mode.Mode == ProgramMode::Starting)
        return;
    g_app.mode.ScreenSaverWaiting = false;
    ChangeMode(ModeEvent::ScreenSaverAsked);
}

}  // namespace

void ChangeMode(ModeEvent event)
{
    const ModeStep step = StepMode(g_app.mode, event);
    g_app.mode = step.During;
    // Whatever a change does to the desktop or the device, the next frame
    // shows the scene again.
    if (step.Action != ModeAction::None)
        MarkSceneRenewed();
    if (!CarryOut(step.Action))
        return;
    // A change lets sent messages in; one of them may have asked for the
    // end meanwhile, which stands.
    if (g_app.mode.Mode == step.During.Mode) {
        const bool waiting = g_app.mode.ScreenSaverWaiting;
        g_app.mode = step.After;
        g_app.mode.ScreenSaverWaiting = g_app.mode.ScreenSaverWaiting || waiting;
    }
    Settle(step.Action);
}

void LeaveScreenSaverIfCursorMoved()
{
    if (!InScreenSaver(g_app.mode))
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    const POINT saved = g_app.shell.ScreenSaverCursor;
    if (std::abs(cursor.x - saved.x) > 3 || std::abs(cursor.y - saved.y) > 3)
        ChangeMode(ModeEvent::ScreenSaverLeft);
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

void PickWallpaper(int position)
{
    const WallpaperEntry* entry = WallpaperAt(g_app.catalog, position);
    // Picked by hand, a wallpaper that once ended a run gets its chance again.
    if (entry != nullptr)
        ClearWallpaperMark(entry->Path);
    if (entry != nullptr &&
        (lstrcmpiW(entry->Path.c_str(), g_app.CurrentWallpaperPath.c_str()) != 0 || SwitchedOff(g_app.mode))) {
        const std::wstring path = entry->Path;
        WallpaperParts parts = ProgramWallpaper();
        MarkSceneRenewed();
        ActOnSwitch(SwitchToWallpaper(parts, ProgramDisplay(), path.c_str()));
    }
    g_app.settings.LastWpIn = position;
}

// The scene is up after a switch, or waits for the resume while switched off.
static bool WallpaperShown()
{
    return SwitchedOff(g_app.mode) || g_app.scene.Mesh != nullptr;
}

bool ShowWallpaperFile(const std::wstring& meshPath)
{
    const std::wstring before = g_app.CurrentWallpaperPath;
    const int position = PositionOfWallpaper(g_app.catalog, meshPath.c_str());
    if (position != 0) {
        PickWallpaper(position);
    } else if (lstrcmpiW(meshPath.c_str(), before.c_str()) != 0 || SwitchedOff(g_app.mode)) {
        WallpaperParts parts = ProgramWallpaper();
        ActOnSwitch(SwitchToWallpaper(parts, ProgramDisplay(), meshPath.c_str()));
    }
    if (lstrcmpiW(g_app.CurrentWallpaperPath.c_str(), meshPath.c_str()) == 0 && WallpaperShown())
        return true;
    g_app.CurrentWallpaperPath = before;
    if (!before.empty()) {
        WallpaperParts parts = ProgramWallpaper();
        ActOnSwitch(SwitchToWallpaper(parts, ProgramDisplay(), before.c_str()));
    }
    return false;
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
    WallpaperParts parts = ProgramWallpaper();
    const DWORD lastChange = g_app.switching.LastAutoChange;
    const SwitchOutcome outcome = AutoChangeStep(parts, ProgramDisplay(), g_app.catalog);
    // The step restarts its time whenever it was due.
    if (g_app.switching.LastAutoChange != lastChange)
        MarkSceneRenewed();
    ActOnSwitch(outcome);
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
