// The options dialog and what it needs of the rest of the program. The
// dialog edits the settings; what a change means for the device, the tour
// and the tray menu is done by the layers above, through these calls.
#pragma once
#include <windows.h>

#include "settings/app_settings.h"
#include "settings/dialog_scale.h"

// Where the language texts go, and who owns the notices.
struct LanguageTargets {
    HWND Owner = nullptr;  // the host window
    HMENU TrayMenu = nullptr;
    HMENU WallpapersMenu = nullptr;
    // Whether the graphics can do quality level 1, 2 or 3 (its multisampling).
    bool (*QualityOffered)(unsigned char quality) = nullptr;
};

// The effects of the dialog's controls beyond the settings themselves. Each
// is a no-op while the program is switched off, unless said otherwise.
struct OptionsEffects {
    bool (*Rendering)() = nullptr;           // the live wallpaper runs (not switched off)
    void (*RemakeCaptionFont)() = nullptr;   // the caption font again from the settings
    void (*DropCaptionFont)() = nullptr;     // captions switched off
    bool (*MakeFpsFont)() = nullptr;         // false when the overlay's font cannot be made
    void (*DropFpsFont)() = nullptr;
    void (*RestoreRenderStates)() = nullptr; // the usual look after the mesh mode
    void (*ReloadScene)() = nullptr;         // a new device for a new quality
    void (*CancelTourMove)() = nullptr;      // the tour switched off: a move in progress ends
    void (*HaltCamera)() = nullptr;          // as above, and a border rotation stops too
};

struct OptionsDialogState {
    bool OptionsDialogOpen = false;
    HWND Window = nullptr;
    DialogLayout Layout;
    AppSettings* Settings = nullptr;
    LanguageTargets Language;
    OptionsEffects Effects;
};
