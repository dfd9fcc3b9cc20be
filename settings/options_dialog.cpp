#include "settings/options_dialog.h"

#include "settings/language.h"
#include "settings/options_controls.h"
#include "settings/options_handlers.h"
#include "settings/options_rules.h"

static const BYTE DialogAlpha = 220;

static OptionsDialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<OptionsDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Centred on the monitor the cursor is on, which is where the tray menu
// that opened it was, never across two monitors.
static void CentreOnCursorsMonitor(HWND dialog)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    RECT own;
    GetWindowRect(dialog, &own);
    const POINT place = DialogPlaceIn(monitor.rcWork, {own.right - own.left, own.bottom - own.top});
    SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void MakeTranslucent(HWND dialog)
{
    SetWindowLongW(dialog, GWL_EXSTYLE, GetWindowLongW(dialog, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(dialog, 0, DialogAlpha, LWA_ALPHA);
}

static void InitDialog(HWND dialog, OptionsDialogState& state)
{
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    state.Window = dialog;
    OrderTabStops(dialog);
    ApplyLanguage(LanguageMode::Dialog, dialog, -1, *state.Settings, state.Language);
    ShowSettings(dialog, *state.Settings);
    CentreOnCursorsMonitor(dialog);
    RecordDialogLayout(dialog, state.Layout);
    MakeTranslucent(dialog);
    state.OptionsDialogOpen = true;
}

// Moved onto a monitor of another scale: the size the system suggests, the
// controls and their font for the new scale.
static void FollowMonitorScale(HWND dialog, UINT dpi, const RECT& suggested)
{
    OptionsDialogState* state = StateOf(dialog);
    if (state != nullptr)
        ScaleDialog(dialog, state->Layout, dpi, suggested);
}

static INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        InitDialog(dialog, *reinterpret_cast<OptionsDialogState*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        OptionsDialogState* state = StateOf(dialog);
        const ControlHandler handle = HandlerFor(LOWORD(wParam), HIWORD(wParam));
        if (state == nullptr || handle == nullptr)
            return FALSE;
        handle(*state, dialog);
        return TRUE;
    }
    case WM_DPICHANGED: FollowMonitorScale(dialog, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return TRUE;
    default: return FALSE;
    }
}

void OpenOptionsDialog(OptionsDialogState& state, HINSTANCE instance)
{
    if (state.OptionsDialogOpen || state.Settings == nullptr)
        return;
    // The state travels as the creation parameter, so the procedure finds
    // it from its first message on.
    CreateDialogParamW(instance, MAKEINTRESOURCEW(OptionsDialogTemplate), nullptr, OptionsDialogProc,
                       reinterpret_cast<LPARAM>(&state));
}

bool OptionsDialogMessage(const OptionsDialogState& state, MSG& message)
{
    return state.Window != nullptr && IsDialogMessageW(state.Window, &message) != FALSE;
}

// A modeless dialog is destroyed, not ended: EndDialog would only hide it
// and leave its window behind for the life of the program.
void CloseOptionsDialog(OptionsDialogState& state)
{
    HWND dialog = state.Window;
    state.OptionsDialogOpen = false;
    state.Window = nullptr;
    if (dialog != nullptr)
        DestroyWindow(dialog);
    ReleaseDialogLayout(state.Layout);
}
