// Windows 11 24H2 on: Skyvane's own window inside "Progman", just below the
// icons, layered, as the newer shell composes only such a child.
#include "desktop/layer_kinds.h"
#include "desktop/newer_layers.h"
#include "desktop/wallpaper_window.h"

static HWND CreateWin24H2Window(HINSTANCE instance, HWND progMan)
{
    HWND icons = FindWindowExW(progMan, nullptr, L"SHELLDLL_DefView", nullptr);
    return icons == nullptr ? nullptr : CreateWallpaperWindow(instance, progMan, icons, true);
}

const DesktopLayerKind Win24H2Layer = {
    CreateWin24H2Window,         newer_layer::LeaveLookAlone, newer_layer::NothingToGiveBack,
    newer_layer::NothingToGiveBack, newer_layer::SystemColour, newer_layer::CursorOverEmptyIconView,
    false,                       false,
};
