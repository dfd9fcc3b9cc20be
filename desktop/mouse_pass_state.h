#pragma once
#include <windows.h>

// The left button's hand-over to the shell: a press that starts on the
// empty desktop is given again to the icon view under a veil that drops
// the colour key.
struct LeftButtonState {
    bool IconsVeiled = false;
    bool PressTracked = false;
    BYTE VeilAlpha = 0;
};
