#include "app/frame_loop.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdlib>

#include "app/cover_check.h"
#include "app/draw_rules.h"
#include "app/frame_counts.h"
#include "app/program_options.h"
#include "app/skyvane_state.h"
#include "packages/failed_wallpapers.h"
#include "packages/scene_switching.h"
#include "desktop/desktop_layer.h"
#include "desktop/mouse_pass.h"
#include "desktop/snapshot.h"
#include "render/camera_tour.h"
#include "render/graphics_device.h"
#include "render/frame_step.h"
#include "render/scene_drawing.h"
#include "resources/program_messages.h"

static FrameClockSource g_frameClockSource = nullptr;

void SetFrameClockSource(FrameClockSource source)
{
    g_frameClockSource = source;
}

DWORD FrameNow()
{
    return g_frameClockSource != nullptr ? g_frameClockSource() : timeGetTime();
}

DWORD FrameSleepFor(DWORD elapsed)
{
    return elapsed < MinimumFrameTime ? MinimumFrameTime - elapsed : 0;
}

MeshModeLook MeshModeLookFor(DWORD phase)
{
    switch (phase) {
    case 1: return {{D3DFILL_WIREFRAME, D3DBLEND_SRCCOLOR, D3DBLEND_ONE}, 20000};
    case 3: return {{D3DFILL_SOLID, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR}, 20000};
    default: return {DefaultDrawLook, 40000};
    }
}

bool AdvanceMeshModePhase(FrameLoopState& frame, DWORD frameClock)
{
    if (frameClock - frame.MeshModeReference <= frame.MeshModePeriod)
        return false;
    frame.MeshModeReference = frameClock - 1;
    frame.MeshModePhase += 1;
    if (frame.MeshModePhase > 3)
        frame.MeshModePhase = 0;
    frame.MeshModePeriod = MeshModeLookFor(frame.MeshModePhase).Period;
    return true;
}

void BeginFramePacing()
{
    if (!g_app.shell.TimerPeriodRaised)
        g_app.shell.TimerPeriodRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
}

void EndFramePacing()
{
    if (g_app.shell.TimerPeriodRaised)
        timeEndPeriod(1);
    g_app.shell.TimerPeriodRaised = false;
}

void MeshModeCycle()
{
    if (!AdvanceMeshModePhase(g_app.frame, g_app.frame.FrameClock))
        return;
    ApplyDrawLook(g_app.graphics.Device, MeshModeLookFor(g_app.frame.MeshModePhase).Look);
}

// What the screen shows once the current state is drawn.
static PictureFacts CurrentPicture()
{
    const GraphicsState& graphics = g_app.graphics;
    const AppSettings& settings = g_app.settings;
    const DrawLook look = settings.MeshMode ? MeshModeLookFor(g_app.frame.MeshModePhase).Look : DefaultDrawLook;
    PictureFacts picture = {};
    picture.View = graphics.Transforms.View;
    picture.Projection = graphics.Transforms.Projection;
    picture.Light = graphics.SceneLight.Direction;
    picture.CaptionShown = settings.UseCaptions && g_app.tour.CaptionVisible;
    picture.CaptionShownAt = g_app.tour.CaptionShownAt;
    picture.FillMode = look.FillMode;
    picture.SourceBlend = look.SourceBlend;
    picture.DestinationBlend = look.DestinationBlend;
    picture.FpsShown = settings.ShowFPS;
    picture.FadeShown = g_app.fade.FadeActive;
    picture.Device = graphics.Device;
    picture.ViewsLaidOut = graphics.ViewsLaidOut;
    return picture;
}

// Draws the state as the last frame step left it and presents it.
static void PresentCurrentPicture()
{
    const PictureFacts shown = CurrentPicture();
    DrawPicture(ProgramRender());
    PresentPicture(g_app.graphics);
    // A first frame drawn: the wallpaper did not end the program.
    if (g_app.scene.Mesh != nullptr)
        PassWallpaperTrial(g_app.switching);
    FrameLoopState& frame = g_app.frame;
    frame.Presented = shown;
    frame.SceneRenewed = false;
    frame.RepaintAsked = false;
    CountPresent();
}

static void PostTourRequest(const TourRequest& request)
{
    if (request.PostFirstStartDone)
        PostMessageW(g_app.shell.HostWindow, WM_COMMAND, IDM_FIRST_START_DONE, 0);
}

// Render's frame step; an overlay whose font could not be made on the way
// is switched off before the frame decides what it shows.
static TourRequest AdvanceProgramFrame()
{
    RenderParts parts = ProgramRender();
    const TourRequest request = AdvanceFrame(parts, ProgramFrame());
    TurnOffRefusedOverlays();
    return request;
}

void DrawFrame()
{
    DesktopMousePass(ProgramMousePass());
    if (g_app.graphics.Device == nullptr)
        return;
    const TourRequest request = AdvanceProgramFrame();
    PresentCurrentPicture();
    PostTourRequest(request);
}

void RenderRequestedTourFrames()
{
    // Taken before rendering: the frames run the tour again.
    for (DWORD frames = TakeRequestedTourFrames(g_app.tour); frames > 0; --frames)
        DrawFrame();
}

static FrameFacts FactsOfFrame(bool fullScreen)
{
    const FrameLoopState& frame = g_app.frame;
    const CameraTour& tour = g_app.tour;
    FrameFacts facts = {};
    facts.Now = CurrentPicture();
    facts.Presented = frame.Presented;
    // Full screen the screen saver was asked for: nothing else holds the screen.
    facts.Resting = frame.Resting && !fullScreen;
    facts.SceneRenewed = frame.SceneRenewed;
    facts.RepaintAsked = frame.RepaintAsked;
    facts.TourMoving = tour.TourMoving;
    facts.CaptionDue = facts.Now.CaptionShown && frame.FrameClock - tour.CaptionShownAt > tour.CaptionDuration;
    facts.OptionsOpen = g_app.options.OptionsDialogOpen;
    return facts;
}

// The mouse pass and the frame step run every frame; the picture is drawn
// only when it changed or the screen lost it.
static void StepFrame(bool fullScreen)
{
    DesktopMousePass(ProgramMousePass());
    if (g_app.graphics.Device == nullptr)
        return;
    const TourRequest request = AdvanceProgramFrame();
    // With a discarding swap chain the back buffer holds nothing after a
    // present: showing the same picture again means drawing it again.
    if (DecideFrameDraw(FactsOfFrame(fullScreen)) != FrameDraw::Nothing) {
        PresentCurrentPicture();
        g_app.frame.NextFrameAtCap = true;
    }
    PostTourRequest(request);
}

static const DWORD LostDeviceCheckInterval = 1000;

// A lost device draws nothing. Whether it can come back is asked at most
// once a second; when it can, the scene goes onto a new device, which the
// frame leaves to the message loop (`found`). True while nothing can draw.
static bool DeviceStillLost(ModeEvent& found)
{
    FrameLoopState& frame = g_app.frame;
    if (!g_app.graphics.DeviceLost)
        return false;
    if (frame.FrameClock - frame.LostDeviceCheckedAt < LostDeviceCheckInterval)
        return true;
    frame.LostDeviceCheckedAt = frame.FrameClock;
    switch (CheckLostDevice(g_app.graphics)) {
    case LostDeviceState::Back: MarkSceneRenewed(); return false;
    case LostDeviceState::ReadyForNewDevice: found = ModeEvent::ReloadNeeded; return true;
    case LostDeviceState::StillLost: return true;
    }
    return true;
}

// Adds what a check found; None is nothing.
static void AddFinding(FrameFindings& findings, ModeEvent event)
{
    if (event != ModeEvent::None && findings.EventCount < FrameFindings::MostEvents)
        findings.Events[findings.EventCount++] = event;
}

ModeEvent CursorLeftScreenSaver(POINT cursor)
{
    if (!InScreenSaver(g_app.mode))
        return ModeEvent::None;
    const POINT saved = g_app.shell.ScreenSaverCursor;
    if (std::abs(cursor.x - saved.x) > 3 || std::abs(cursor.y - saved.y) > 3)
        return ModeEvent::ScreenSaverLeft;
    return ModeEvent::None;
}

ModeEvent CursorLeftScreenSaverNow()
{
    POINT cursor;
    GetCursorPos(&cursor);
    return CursorLeftScreenSaver(cursor);
}

// Marks the time a frame runs, for the notices that come meanwhile.
struct FrameUnderWay {
    FrameUnderWay() { g_app.notices.InFrame = true; }
    ~FrameUnderWay() { g_app.notices.InFrame = false; }
};

FrameFindings RunFrame()
{
    const FrameUnderWay underWay;
    FrameFindings found;
    FrameLoopState& frame = g_app.frame;
    const DWORD previousClock = frame.FrameClock;
    // Only after a frame that drew nothing was the loop asleep on purpose.
    const bool afterStillFrame = !frame.NextFrameAtCap && !frame.SceneRenewed && frame.FrameTime >= MinimumFrameTime;
    frame.FrameClock = FrameNow();
    frame.Woken = false;
    frame.NextFrameAtCap = false;
    const AppSettings& settings = g_app.settings;
    found.WallpaperDue =
        settings.AutoChangeW != 0 && AutoChangeDue(frame.FrameClock, g_app.switching.LastAutoChange, settings.AutoChangeW);
    GetCursorPos(&frame.CursorPos);
    AddFinding(found, CursorLeftScreenSaver(frame.CursorPos));
    if (!DrawsFrames(g_app.mode) || found.EventCount != 0)
        return found;
    // A window the shell took away is not drawn into; the shell's restart
    // notice brings the scene back.
    const bool fullScreen = InScreenSaver(g_app.mode);
    ModeEvent deviceFound = ModeEvent::None;
    if (!DeviceStillLost(deviceFound) && (fullScreen || LayerWindowAlive(g_app.desktop))) {
        StepFrame(fullScreen);
        RenderRequestedTourFrames();
    }
    AddFinding(found, deviceFound);
    if (settings.MeshMode)
        MeshModeCycle();
    // The frames the loop slept through count toward the cover check, so
    // it keeps its time while nothing is drawn.
    if (afterStillFrame && !fullScreen)
        CountFramesSlept(frame.FrameClock - previousClock);
    const bool wasCovered = frame.DesktopCovered;
    CoverCheckResult cover;
    if (!fullScreen)
        cover = CoverCheck();
    AddFinding(found, cover.ShellWindows);
    AddFinding(found, cover.Expired);
    // Free again: the picture catches up at once.
    if (wasCovered && !frame.DesktopCovered)
        frame.NextFrameAtCap = true;
    // The frame lasts until its waits are over; the loop answers messages
    // meanwhile and starts the next frame when TimeToNextFrame says so.
    frame.FrameTime = FrameNow() - frame.FrameClock + cover.Wait;
    if (FrameSleepFor(frame.FrameTime) != 0)
        frame.FrameTime = MinimumFrameTime;
    // The veil over the icons grows by the frame.
    if (VeilRamping(g_app.desktop.LeftButton))
        frame.NextFrameAtCap = true;
    CountFrame();
    return found;
}

DWORD NextFrameWait(DWORD now, DWORD frameClock, DWORD frameTime)
{
    const DWORD elapsed = now - frameClock;
    return elapsed < frameTime ? frameTime - elapsed : 0;
}

// Nothing moves: the last frame drew nothing, nothing new came, and no
// covered or resting second paces the frames.
static bool PictureStill()
{
    const FrameLoopState& frame = g_app.frame;
    return DrawsFrames(g_app.mode) && !frame.NextFrameAtCap && !frame.Woken && !frame.RepaintAsked &&
           !frame.SceneRenewed && !frame.DesktopCovered;
}

// Without the mouse's own event, the cursor is looked at this often.
static const DWORD CursorLookInterval = 100;

// Until the first of the times that change the picture or check the desktop.
static DWORD StillFrameWait(DWORD now)
{
    const FrameLoopState& frame = g_app.frame;
    const AppSettings& settings = g_app.settings;
    const CameraTour& tour = g_app.tour;
    const FrameTimer timers[] = {
        {!InScreenSaver(g_app.mode), frame.FrameClock, FramesToCoverCheck(frame) * frame.FrameTime - 1},
        MinutesTimer((settings.ChangeCamPos || tour.StepRequest) && !tour.TourMoving, tour.TourReferenceTime,
                     settings.ChangeCamInterval),
        {settings.UseCaptions && tour.CaptionVisible, tour.CaptionShownAt, tour.CaptionDuration},
        {settings.MeshMode, frame.MeshModeReference, frame.MeshModePeriod},
        {settings.AutoChangeW != 0, g_app.switching.LastAutoChange, static_cast<DWORD>(settings.AutoChangeW) * 60000u},
        {g_app.graphics.DeviceLost, frame.LostDeviceCheckedAt, LostDeviceCheckInterval - 1},
        // Counted from the last frame, which is the last look at the cursor:
        // a wait merely cut short would wake the loop and look at nothing.
        {g_app.input.MouseEvent == nullptr, frame.FrameClock, CursorLookInterval},
    };
    return TimeToFirstTimer(timers, sizeof(timers) / sizeof(timers[0]), now);
}

DWORD TimeToNextFrame()
{
    const DWORD now = FrameNow();
    const DWORD atCap = NextFrameWait(now, g_app.frame.FrameClock, g_app.frame.FrameTime);
    if (!PictureStill())
        return atCap;
    return std::max(atCap, StillFrameWait(now));
}

void WaitForMessages(DWORD timeoutMs)
{
    HANDLE mouse = g_app.input.MouseEvent;
    const DWORD handles = mouse != nullptr && PictureStill() ? 1 : 0;
    const DWORD woke = MsgWaitForMultipleObjectsEx(handles, &mouse, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    CountWake();
    if (woke != WAIT_TIMEOUT)
        g_app.frame.Woken = true;
}

void MarkSceneRenewed()
{
    g_app.frame.SceneRenewed = true;
}

void AskForRepaint()
{
    g_app.frame.RepaintAsked = true;
}

void ComposeCurrentPicture()
{
    DrawPicture(ProgramRender());
}

void TakeScreenshotOfPicture()
{
    ComposeCurrentPicture();
    TakeScreenshot(g_app.graphics.Device, g_app.tray);
}

void CALLBACK DesktopSwitchHook(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD)
{
    if (event != EVENT_SYSTEM_DESKTOPSWITCH)
        return;
    // The new desktop needs a moment before a device can be made on it; a
    // switch meanwhile starts the wait again.
    SetTimer(g_app.shell.HostWindow, DesktopSwitchTimer, DesktopSwitchSettleTime, nullptr);
}

ModeEvent DesktopSwitchSettled()
{
    KillTimer(g_app.shell.HostWindow, DesktopSwitchTimer);
    return ModeEvent::ReloadNeeded;
}
