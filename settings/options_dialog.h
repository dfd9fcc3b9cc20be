#pragma once
#include <windows.h>

#include "settings/options_dialog_state.h"

// The dialog template of the options dialog.
static const int OptionsDialogTemplate = 107;

// Opens the modeless options dialog unless it is already open. `state`
// carries the settings, the language targets and the effects, and must
// outlive the dialog.
void OpenOptionsDialog(OptionsDialogState& state, HINSTANCE instance);

// For the message loop: true when the message was the dialog's own
// keyboard navigation (Tab, Esc, Enter) and has been handled.
bool OptionsDialogMessage(const OptionsDialogState& state, MSG& message);

// Closes the dialog if it is open.
void CloseOptionsDialog(OptionsDialogState& state);
