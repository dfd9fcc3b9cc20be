#pragma once
#include <windows.h>

#include "input/mouse_state.h"

// Sets up the DirectInput system mouse, non-exclusive and in the
// background, read once per frame, with the event it sets on any change
// where the system can give one. False when any other step fails; nothing
// is left behind then.
bool InitMouse(MouseInput& input, HINSTANCE instance);

// Gives the mouse back; nothing happens when it is not set up.
void ReleaseMouse(MouseInput& input);

// Reads this frame's mouse state. A failed read gives the mouse up until
// the next InitMouse.
bool PollMouse(MouseInput& input);

// Whether button 0 (left), 1 (right) or 2 (wheel) is down in the last read.
bool MouseButtonDown(const MouseInput& input, int button);
