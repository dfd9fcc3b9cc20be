// The DirectInput system mouse and the state read from it this frame.
#pragma once
#include <windows.h>
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

struct MouseInput {
    IDirectInput8W* DirectInput = nullptr;
    IDirectInputDevice8W* Mouse = nullptr;
    DIMOUSESTATE MouseState = {};
    // Set by DirectInput whenever the mouse moves or a button or the wheel
    // changes, so a loop with nothing to draw can sleep until then.
    HANDLE MouseEvent = nullptr;
};
