#include "app/cover_check.h"

#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/rest_sources.h"
#include "app/skyvane_state.h"
#include "desktop/tray_icon.h"
#include "resources/resource_ids.h"

static const DWORD CoverCheckInterval = 50;
static const DWORD CoveredChecksAllowed = 180;
static const DWORD CoveredFrameSleep = 1000;
static const DWORD IdleCursorLimit = 180000;

bool WindowMayCover(const CoverWindowFacts& facts)
{
    return facts.Visible && !facts.ToolWindow && !facts.Minimised && !facts.Owned && !facts.ShellDesktop;
}

void ConsiderCoveringRect(const RECT& windowRect, UINT displayWidth, UINT displayHeight,
                          DWORD& bestWidth, DWORD& bestHeight)
{
    const LONG w = static_cast<LONG>(displayWidth);
    const LONG h = static_cast<LONG>(displayHeight);
    const LONG left = windowRect.left < 0 ? 0 : windowRect.left;
    const LONG top = windowRect.top < 0 ? 0 : windowRect.top;
    const LONG right = windowRect.right > w ? w : windowRect.right;
    const LONG bottom = windowRect.bottom > h ? h : windowRect.bottom;

    const LONG width = right - left;
    if (width <= w - w / 10 || width <= static_cast<LONG>(bestWidth))
        return;
    const LONG height = bottom - top;
    if (height <= h - h / 10 || height <= static_cast<LONG>(bestHeight))
        return;
    bestWidth = static_cast<DWORD>(width);
    bestHeight = static_cast<DWORD>(height);
}

bool CoverCheckDue(FrameLoopState& frame)
{
    frame.CoverCheckCount += 1;
    return frame.CoverCheckCount > CoverCheckInterval;
}

DWORD FrameSlotsPassed(DWORD elapsed, DWORD frameTime)
{
    if (frameTime == 0 || elapsed < 2 * frameTime)
        return 1;
    return elapsed / frameTime;
}

DWORD FramesToCoverCheck(const FrameLoopState& frame)
{
    return frame.CoverCheckCount >= CoverCheckInterval ? 1 : CoverCheckInterval + 1 - frame.CoverCheckCount;
}

CoverOutcome RecordCoverResult(FrameLoopState& frame, bool covered, bool switchInProgress)
{
    CoverOutcome outcome = {0, 0, false};
    if (covered) {
        if (!frame.DesktopCovered)
            outcome.TrayIcon = IDI_COVERED;
        frame.DesktopCovered = true;
        outcome.SleepMs = CoveredFrameSleep;
        frame.CoveredSeconds += 1;
        if (frame.CoveredSeconds > CoveredChecksAllowed) {
            frame.CoveredSeconds = 0;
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
    return frameClock - frame.LastCursorMoveTime > IdleCursorLimit && !switchInProgress;
}

void IdleCursorCheck()
{
    if (IdleCursorExpired(g_app.frame, g_app.frame.CursorPos, g_app.frame.FrameClock, ChangeUnderWay(g_app.mode)))
        ChangeMode(ModeEvent::SwitchOff);
}

static bool IsShellDesktopWindow(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Progman") == 0 || lstrcmpiW(name, L"WorkerW") == 0;
}

BOOL CALLBACK CoveringWindowTest(HWND window, LPARAM)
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
    if (!GetWindowRect(window, &rect))
        return TRUE;
    ConsiderCoveringRect(rect, g_app.graphics.DisplayWidth, g_app.graphics.DisplayHeight,
                         g_app.frame.BestCoverWidth, g_app.frame.BestCoverHeight);
    return TRUE;
}

DWORD CoverCheck()
{
    FrameLoopState& frame = g_app.frame;
    if (!CoverCheckDue(frame))
        return 0;
    if (g_app.settings.ShutSlowDown)
        IdleCursorCheck();
    frame.BestCoverWidth = 0;
    frame.BestCoverHeight = 0;
    EnumWindows(CoveringWindowTest, 0);
    const bool covered = frame.BestCoverWidth > 0 && frame.BestCoverHeight > 0;
    frame.Resting = ShouldRest(ReadRestFacts(), g_app.settings);
    const CoverOutcome outcome = RecordCoverResult(frame, covered || frame.Resting, ChangeUnderWay(g_app.mode));
    if (outcome.TrayIcon != 0)
        SetTrayIcon(g_app.tray, outcome.TrayIcon);
    if (outcome.SwitchOff)
        ChangeMode(ModeEvent::SwitchOff);
    return outcome.SleepMs;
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
