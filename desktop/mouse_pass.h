#pragma once
#include <windows.h>

#include "desktop/desktop_state.h"
#include "input/mouse_state.h"
#include "render/render_state.h"
#include "settings/app_settings.h"

// What one frame's look at the left button asks for, in this order.
struct LeftButtonActions {
    bool SendRelease = false;   // synthetic release before the veil
    bool ShowVeil = false;      // opacity 23, no colour key
    bool SendPress = false;     // synthetic press after the veil
    bool RampVeil = false;      // opacity VeilAlpha, no colour key
    bool RestoreLayer = false;  // colour key and opacity 220 again, after 10 ms
};

LeftButtonActions StepLeftButton(LeftButtonState& state, bool leftDown, bool overBackground, DWORD frameTime);

// The veil over the icons is still growing: it grows by the frame, so
// frames must come until it is done.
bool VeilRamping(const LeftButtonState& state);

// The veil's next opacity: 0.3 a millisecond, never past 255.
BYTE NextVeilAlpha(BYTE alpha, DWORD frameTime);

// The cursor is over the empty desktop, as the layer in use counts it.
bool CursorOverEmptyDesktop(const DesktopState& desktop, POINT cursor);

// Over the shell's icon view (or the window holding it) where it has no
// icon. A view that cannot be asked counts as not empty.
bool CursorOverIconViewSpace(POINT cursor);

// What the mouse pass works on, and the frame's cursor and length.
struct MousePassParts {
    MouseInput& Input;
    DesktopState& Desktop;
    OrbitCamera& Camera;
    const AppSettings& Settings;
    POINT Cursor;
    DWORD FrameTime;
};

// Hands clicks on the empty desktop to the shell and turns the wheel and the
// wheel button into camera input; runs at the start of every frame. False
// when the mouse could not be read.
bool DesktopMousePass(const MousePassParts& parts);
