/*
 * Shared table entries for the in-shell layers: nothing taken or given back, the system's colour,
 * an icon-view test.
 */
#include "desktop/newer_layers.h"

#include "desktop/mouse_pass.h"

namespace newer_layer {

void LeaveLookAlone(DesktopState&) {}

void NothingToGiveBack(const DesktopState&) {}

COLORREF SystemColour(const DesktopState&)
{
    return GetSysColor(COLOR_DESKTOP);
}

bool CursorOverEmptyIconView(const DesktopState&, POINT cursor)
{
    return CursorOverIconViewSpace(cursor);
}

}  // namespace newer_layer
