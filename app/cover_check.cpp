/*
 * Decides each frame whether the desktop is covered or the program should rest, and turns that
 * into a frame wait, a tray icon and possibly a switch-off. CoverCheck counts frames through
 * CoverCheckDue. Once due, it follows the shell windows and checks the idle cursor if that setting
 * is on. It then tests the top-level windows against the monitors, reads the rest conditions and
 * books the result with RecordCoverResult. All counters live in g_app.frame. CountFramesSlept,
 * CheckCoverNow and CheckCoverAfterResume move CoverCheckCount so the next check comes sooner.
 */
#include "app/cover_check.h"

#include "app/frame_loop.h"
#include "app/monitor_changes.h"
#include "app/monitor_cover.h"
#include "app/rest_sources.h"
#include "app/skyvane_state.h"
#include "desktop/tray_icon.h"
#include "render/display_monitors.h"
#include "resources/resource_ids.h"

static const DWORD CoverCheckInterval = 50;
// Covered checks each sleep CoveredFrameSleep, so 180 of them is roughly three minutes of cover
// before a switch-off.
static const DWORD CoveredChecksAllowed = 180;
static const DWORD CoveredFrameSleep = 1000;
// Three minutes, in milliseconds, of a cursor that has not moved.
static const DWORD IdleCursorLimit = 180000;

bool WindowMayCover(const CoverWindowFacts& facts)
{
    return facts.Visible && !facts.ToolWindow && !facts.Minimised && !facts.Owned && !facts.ShellDesktop;
}

bool CoverCheckDue(FrameLoopState& frame)
{
    // The count is reset only when a check finds the desktop free. While covered it stays above
    // the interval, so every frame checks.
    frame.CoverCheckCount += 1;
    return frame.CoverCheckCount > CoverCheckInterval;
}

DWORD FrameSlotsPassed(DWORD elapsed, DWORD frameTime)
{
    // Under two frame times counts as just the frame itself. With frameTime 16 and elapsed 100 it
    // gives 6 slots, so CountFramesSlept adds 5 to the check count.
    if (frameTime == 0 || elapsed < 2 * frameTime)
        return 1;
    return elapsed / frameTime;
}

DWORD FramesToCoverCheck(const FrameLoopState& frame)
{
    // The check runs once the count passes 50. With the count at 48 the next three frames raise it
    // to 49, 50 and 51, so the result is 3. At 50 or more it is the next frame.
    return frame.CoverCheckCount >= CoverCheckInterval ? 1 : CoverCheckInterval + 1 - frame.CoverCheckCount;
}

CoverOutcome RecordCoverResult(FrameLoopState& frame, bool covered, bool switchInProgress)
{
    CoverOutcome outcome = {0, 0, false};
    if (covered) {
        // The icon changes only on the step from free to covered, not on every covered check.
        if (!frame.DesktopCovered)
            outcome.TrayIcon = IDI_COVERED;
        frame.DesktopCovered = true;
        outcome.SleepMs = CoveredFrameSleep;
        frame.CoveredSeconds += 1;
        if (frame.CoveredSeconds > CoveredChecksAllowed) {
            frame.CoveredSeconds = 0;
            // The counter resets even when a change is under way, so a switch-off blocked now
            // waits another 180 covered checks.
            outcome.SwitchOff = !switchInProgress;
        }
        return outcome;
    }
    // Covered periods add up until one switch-off, so CoveredSeconds stays.
    frame.CoverCheckCount = 0;
    if (frame.DesktopCovered)
        outcome.TrayIcon = IDI_RUNNING;
    frame.DesktopCovered = false;
    return outcome;
}

bool IdleCursorExpired(FrameLoopState& frame, POINT cursor, DWORD frameClock, bool switchInProgress)
{
    if (cursor.x != frame.LastCursorPos.x || cursor.y != frame.LastCursorPos.y) {
        frame.LastCursorPos = cursor;
        frame.LastCursorMoveTime = frameClock;
        return false;
    }
    // The unsigned subtraction gives the right difference even across a wrap of the frame clock.
    return frameClock - frame.LastCursorMoveTime > IdleCursorLimit && !switchInProgress;
}

ModeEvent IdleCursorCheck()
{
    if (IdleCursorExpired(g_app.frame, g_app.frame.CursorPos, g_app.frame.FrameClock, ChangeUnderWay(g_app.mode)))
        return ModeEvent::SwitchOff;
    return ModeEvent::None;
}

static bool IsShellDesktopWindow(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Progman") == 0 || lstrcmpiW(name, L"WorkerW") == 0;
}

BOOL CALLBACK CoveringWindowTest(HWND window, LPARAM windows)
{
    // Most top-level windows are hidden ones; nothing else is asked of them,
    // as each question may be a call to another process.
    if (!IsWindowVisible(window))
        return TRUE;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const CoverWindowFacts facts = {
        true,
        (exStyle & WS_EX_TOOLWINDOW) != 0,
        (style & WS_MINIMIZE) != 0,
        GetWindow(window, GW_OWNER) != nullptr,
        IsShellDesktopWindow(window),
    };
    if (!WindowMayCover(facts))
        return TRUE;
    RECT rect;
    if (GetWindowRect(window, &rect))
        reinterpret_cast<std::vector<RECT>*>(windows)->push_back(rect);
    return TRUE;
}

bool DesktopCoveredNow()
{
    std::vector<RECT> monitors;
    for (const DisplayMonitor& monitor : ListDisplayMonitors())
        monitors.push_back(monitor.Rect);
    std::vector<RECT> windows;
    EnumWindows(CoveringWindowTest, reinterpret_cast<LPARAM>(&windows));
    return EveryMonitorCovered(monitors, windows);
}

CoverCheckResult CoverCheck()
{
    CoverCheckResult result;
    FrameLoopState& frame = g_app.frame;
    if (!CoverCheckDue(frame))
        return result;
    result.ShellWindows = FollowShellWindows();
    if (g_app.settings.ShutSlowDown)
        result.Expired = IdleCursorCheck();
    const bool covered = DesktopCoveredNow();
    frame.Resting = ShouldRest(ReadRestFacts(), g_app.settings);
    const CoverOutcome outcome = RecordCoverResult(frame, covered || frame.Resting, ChangeUnderWay(g_app.mode));
    if (outcome.TrayIcon != 0)
        SetTrayIcon(g_app.tray, outcome.TrayIcon);
    if (outcome.SwitchOff)
        result.Expired = ModeEvent::SwitchOff;
    result.Wait = outcome.SleepMs;
    return result;
}

void CountFramesSlept(DWORD elapsed)
{
    FrameLoopState& frame = g_app.frame;
    frame.CoverCheckCount += FrameSlotsPassed(elapsed, frame.FrameTime) - 1;
}

void CheckCoverNow()
{
    if (g_app.mode.Mode != ProgramMode::Running)
        return;
    FrameLoopState& frame = g_app.frame;
    // The rest holds from the next frame on, which comes at once (a covered
    // second is not waited out) and runs the whole check: the tray's look
    // and the covered time.
    frame.Resting = ShouldRest(ReadRestFacts(), g_app.settings);
    if (frame.CoverCheckCount < CoverCheckInterval)
        frame.CoverCheckCount = CoverCheckInterval;
    frame.FrameTime = MinimumFrameTime;
    frame.Woken = true;
}

void CheckCoverAfterResume()
{
    FrameLoopState& frame = g_app.frame;
    frame.DesktopCovered = false;
    frame.Resting = false;
    frame.CoverCheckCount = CoverCheckInterval;
}
