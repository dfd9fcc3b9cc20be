#include "app/screen_watch.h"

#include "app/frame_loop.h"
#include "app/rest_sources.h"
#include "app/skyvane_state.h"

namespace {

struct WatchedEvent {
    DWORD First;
    DWORD Last;
};

// A window going away leaves its rectangle to the desktop window, which
// paints over the scene there: hidden (and so also closed), minimised, or
// dragged elsewhere.
const WatchedEvent WindowGoneEvents[ShellState::WindowGoneHookCount] = {
    {EVENT_OBJECT_HIDE, EVENT_OBJECT_HIDE},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZESTART},
    {EVENT_SYSTEM_MOVESIZEEND, EVENT_SYSTEM_MOVESIZEEND},
};

}  // namespace

void CALLBACK WindowGoneHook(HWINEVENTHOOK, DWORD, HWND window, LONG objectId, LONG childId, DWORD, DWORD)
{
    if (objectId != OBJID_WINDOW || childId != CHILDID_SELF || window == nullptr)
        return;
    // Only the classic layer draws into the desktop window itself; the
    // others have a window of their own, which is told to paint.
    if (g_app.desktop.Layer != LayerKind::Classic || GetAncestor(window, GA_PARENT) != GetDesktopWindow())
        return;
    AskForRepaint();
}

void StartScreenWatch()
{
    ShellState& shell = g_app.shell;
    shell.EnergySaverNotice =
        RegisterPowerSettingNotification(shell.HostWindow, &PowerSavingStatusSetting, DEVICE_NOTIFY_WINDOW_HANDLE);
    for (int i = 0; i < ShellState::WindowGoneHookCount; ++i) {
        // Our own windows too: the options dialog closing over the desktop
        // leaves a hole as well.
        shell.WindowGoneHooks[i] = SetWinEventHook(WindowGoneEvents[i].First, WindowGoneEvents[i].Last, nullptr,
                                                   WindowGoneHook, 0, 0, WINEVENT_OUTOFCONTEXT);
    }
}

void StopScreenWatch()
{
    ShellState& shell = g_app.shell;
    if (shell.EnergySaverNotice != nullptr)
        UnregisterPowerSettingNotification(shell.EnergySaverNotice);
    shell.EnergySaverNotice = nullptr;
    for (HWINEVENTHOOK& hook : shell.WindowGoneHooks) {
        if (hook != nullptr)
            UnhookWinEvent(hook);
        hook = nullptr;
    }
}
