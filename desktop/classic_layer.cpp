// Composition off, the scene in the root desktop window seen through a
// colour-keyed, layered "Progman" that the shell paints in the key colour.
#include "desktop/desktop_layer.h"
#include "desktop/layer_kinds.h"
#include "desktop/mouse_pass.h"

namespace {

void SetDesktopColour(COLORREF colour)
{
    const INT element = COLOR_DESKTOP;
    SetSysColors(1, &element, &colour);
}

HWND NoOwnWindow(HINSTANCE, HWND)
{
    return nullptr;
}

void TakeClassicLook(DesktopState& desktop)
{
    SetDesktopColour(LayerKeyColour);
    HWND progMan = desktop.ProgManWindow;
    if (progMan == nullptr)
        return;
    SetWindowLongW(progMan, GWL_EXSTYLE, GetWindowLongW(progMan, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(progMan, LayerKeyColour, LayerOpacity, LWA_COLORKEY | LWA_ALPHA);
}

void GiveClassicColourBack(const DesktopState& desktop)
{
    SetDesktopColour(desktop.SavedDesktopColour);
}

void GiveClassicStyleBack(const DesktopState& desktop)
{
    HWND progMan = desktop.ProgManWindow;
    if (progMan != nullptr)
        SetWindowLongW(progMan, GWL_EXSTYLE, GetWindowLongW(progMan, GWL_EXSTYLE) & ~WS_EX_LAYERED);
}

// The system's colour may already be the key colour by now.
COLORREF SavedColour(const DesktopState& desktop)
{
    return desktop.SavedDesktopColour;
}

bool CursorOverRootWindow(const DesktopState& desktop, POINT cursor)
{
    return WindowFromPoint(cursor) == desktop.RootDesktopWindow;
}

}  // namespace

const DesktopLayerKind ClassicLayer = {
    NoOwnWindow, TakeClassicLook, GiveClassicColourBack, GiveClassicStyleBack, SavedColour, CursorOverRootWindow,
    true,  true,
};
