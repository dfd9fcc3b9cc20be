// Windows 8 to 11: Skyvane's own window inside the "WorkerW" the shell puts
// behind the window that holds the icons.
#include "desktop/layer_kinds.h"
#include "desktop/newer_layers.h"
#include "desktop/shell_tree.h"
#include "desktop/wallpaper_window.h"

static HWND CreateBehindIconsWindow(HINSTANCE instance, HWND)
{
    return CreateWallpaperWindow(instance, FindWorkerBehindIcons(), nullptr, false);
}

const DesktopLayerKind BehindIconsLayer = {
    CreateBehindIconsWindow,     newer_layer::LeaveLookAlone, newer_layer::NothingToGiveBack,
    newer_layer::NothingToGiveBack, newer_layer::SystemColour, newer_layer::CursorOverEmptyIconView,
    false,                       false,
};
