// A dialog that follows the scale of the monitor it is on: when it moves to
// a monitor of another scale, it takes the size the system suggests and lays
// its controls and font out again for the new scale.
#pragma once
#include <windows.h>
#include <vector>

struct DialogControlPlace {
    HWND Control;
    RECT Place;  // in the dialog's client area at the scale it was made at
};

// The dialog as it was made, so every new scale is laid out from there
// rather than from the rounding of the one before.
struct DialogLayout {
    UINT MadeAtDpi = 0;
    UINT Dpi = 0;
    LOGFONTW MadeFont = {};
    HFONT Font = nullptr;  // the dialog's font at a scale it was not made at
    std::vector<DialogControlPlace> Controls;
};

// Notes where the new dialog's controls are and its scale. The system's own
// rescaling of dialogs is switched off where it has one: the dialog does it.
void RecordDialogLayout(HWND dialog, DialogLayout& layout);

// Lays the dialog out for `dpi` in the window rectangle `suggested`.
void ScaleDialog(HWND dialog, DialogLayout& layout, UINT dpi, const RECT& suggested);

// The font made for another scale; call once the dialog is destroyed.
void ReleaseDialogLayout(DialogLayout& layout);
