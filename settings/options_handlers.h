// What each control of the options dialog does when the user changes it.
#pragma once
#include <windows.h>

#include "settings/options_dialog_state.h"

typedef void (*ControlHandler)(OptionsDialogState& state, HWND dialog);

// The handler of a WM_COMMAND from control `id` with `notification`, or null
// when the control does not react to it (lists react to a new selection only).
ControlHandler HandlerFor(int id, int notification);

// "Default": every option but the language back to its first-start value.
void RestoreDefaults(OptionsDialogState& state, HWND dialog);
