#pragma once
#include <windows.h>

// Sets up the DirectInput system mouse, non-exclusive and in the
// background, read once per frame. False when any step fails; nothing is
// left behind then.
bool InitMouse();

// Gives the mouse back; nothing happens when it is not set up.
void ReleaseMouse();

// Reads this frame's mouse state. A failed read gives the mouse up until
// the next InitMouse.
bool PollMouse();
