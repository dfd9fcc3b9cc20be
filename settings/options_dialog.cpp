#include "settings/options_dialog.h"

#include "settings/language.h"
#include "settings/options_controls.h"
#include "settings/options_handlers.h"

static const BYTE DialogAlpha = 220;

static OptionsDialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<OptionsDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

static void CentreOnDesktop(HWND dialog)
{
    RECT desktop, own;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    SetWindowPos(dialog, nullptr, desktop.right / 2 - width / 2, desktop.bottom / 2 - height / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    CentreOnDesktop(dialog);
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
