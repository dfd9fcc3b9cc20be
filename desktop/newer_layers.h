// What the two layers inside the shell's own tree share: the shell
// composes them under its icons and leaves the user's desktop as it is.
#pragma once
#include <windows.h>

#include "desktop/desktop_state.h"

namespace newer_layer {

void LeaveLookAlone(DesktopState& desktop);
void NothingToGiveBack(const DesktopState& desktop);
// The colour is the user's own: the layer never changes it.
COLORREF SystemColour(const DesktopState& desktop);
// Over the icon view where it has no icon: the view lies over the scene and
// takes every press itself.
bool CursorOverEmptyIconView(const DesktopState& desktop, POINT cursor);

}  // namespace newer_layer
