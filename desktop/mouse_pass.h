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

// What one frame's look at the left button asks for, in this order.
struct LeftButtonActions {
    bool SendRelease = false;   // synthetic release before the veil
    bool ShowVeil = false;      // opacity 23, no colour key
    bool SendPress = false;     // synthetic press after the veil
    bool RampVeil = false;      // opacity VeilAlpha, no colour key
    bool RestoreLayer = false;  // colour key and opacity 220 again, after 10 ms
};

LeftButtonActions StepLeftButton(LeftButtonState& state, bool leftDown, bool overBackground, DWORD frameTime);

// The veil's next opacity: 0.3 a millisecond, never past 255.
BYTE NextVeilAlpha(BYTE alpha, DWORD frameTime);

// The cursor is over the empty desktop: the root desktop window seen through
// the keyed "Progman" in the classic layer, the icon view where it has no
// icon in the newer ones.
bool CursorOverEmptyDesktop();

// Hands clicks on the empty desktop to the shell and turns the wheel and the
// wheel button into camera input; runs at the start of every frame.
bool DesktopMousePass();
