#include "app/frame_loop.h"

#include <mmsystem.h>

#include "app/cover_check.h"
#include "app/mode_changes.h"
#include "app/skyvane_state.h"
#include "packages/failed_wallpapers.h"
#include "desktop/desktop_layer.h"
#include "desktop/mouse_pass.h"
#include "render/camera_tour.h"
#include "render/graphics_device.h"
#include "render/scene_drawing.h"
#include "resources/program_messages.h"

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

void DrawFrame()
{
    DesktopMousePass(ProgramMousePass());
    RenderParts parts = ProgramRender();
    const TourRequest request = RenderFrame(parts, ProgramFrame());
    // A first frame drawn: the wallpaper did not end the program.
    if (g_app.scene.Mesh != nullptr)
        EndWallpaperTrial(g_app.switching);
    if (request.PostFirstStartDone)
        PostMessageW(g_app.shell.HostWindow, WM_COMMAND, IDM_FIRST_START_DONE, 0);
}

void RenderRequestedTourFrames()
{
    // Taken before rendering: the frames run the tour again.
    for (DWORD frames = TakeRequestedTourFrames(g_app.tour); frames > 0; --frames)
        DrawFrame();
}

static const DWORD LostDeviceCheckInterval = 1000;

// A lost device draws nothing. Whether it can come back is asked at most
// once a second; when it can, the scene goes onto a new device. True while
// it stays lost.
static bool DeviceStillLost()
{
    FrameLoopState& frame = g_app.frame;
    if (!g_app.graphics.DeviceLost)
        return false;
    if (frame.FrameClock - frame.LostDeviceCheckedAt < LostDeviceCheckInterval)
        return true;
    frame.LostDeviceCheckedAt = frame.FrameClock;
    switch (CheckLostDevice(g_app.graphics)) {
    case LostDeviceState::Back: return false;
    case LostDeviceState::ReadyForNewDevice: ChangeMode(ModeEvent::ReloadNeeded); return false;
    case LostDeviceState::StillLost: return true;
    }
    return true;
}

void RunFrame()
{
    FrameLoopState& frame = g_app.frame;
    frame.FrameClock = timeGetTime();
    if (g_app.settings.AutoChangeW != 0)
        AutoChangeWallpaper();
    GetCursorPos(&frame.CursorPos);
    LeaveScreenSaverIfCursorMoved();
    if (!DrawsFrames(g_app.mode))
        return;
    // A window the shell took away is not drawn into; the shell's restart
    // notice brings the scene back.
    const bool fullScreen = InScreenSaver(g_app.mode);
    if (!DeviceStillLost() && (fullScreen || LayerWindowAlive(g_app.desktop))) {
        DrawFrame();
        RenderRequestedTourFrames();
    }
    if (g_app.settings.MeshMode)
        MeshModeCycle();
    const DWORD coveredWait = fullScreen ? 0 : CoverCheck();
    // The frame lasts until its waits are over; the loop answers messages
    // meanwhile and starts the next frame when TimeToNextFrame says so.
    frame.FrameTime = timeGetTime() - frame.FrameClock + coveredWait;
    if (FrameSleepFor(frame.FrameTime) != 0)
        frame.FrameTime = MinimumFrameTime;
}

DWORD NextFrameWait(DWORD now, DWORD frameClock, DWORD frameTime)
{
    const DWORD elapsed = now - frameClock;
    return elapsed < frameTime ? frameTime - elapsed : 0;
}

DWORD TimeToNextFrame()
{
    return NextFrameWait(timeGetTime(), g_app.frame.FrameClock, g_app.frame.FrameTime);
}

void WaitForMessages(DWORD timeoutMs)
{
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void CALLBACK DesktopSwitchHook(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD)
{
    if (event != EVENT_SYSTEM_DESKTOPSWITCH)
        return;
    // The new desktop needs a moment before a device can be made on it; a
    // switch meanwhile starts the wait again.
    SetTimer(g_app.shell.HostWindow, DesktopSwitchTimer, DesktopSwitchSettleTime, nullptr);
}

void DesktopSwitchSettled()
{
    KillTimer(g_app.shell.HostWindow, DesktopSwitchTimer);
    ChangeMode(ModeEvent::ReloadNeeded);
}
