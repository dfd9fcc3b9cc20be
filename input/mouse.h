#pragma once
#include <windows.h>

// Sets up the DirectInput system mouse, read once per frame.
HRESULT InitMouse();
void ReleaseMouse();
