#pragma once
#include <windows.h>

// Puts the wallpaper whose mesh file is `meshPath` onto the device.
HRESULT LoadScene(const wchar_t* meshPath);

// Releases everything on the device, the device and the Direct3D object;
// with `withMouse` also the DirectInput mouse. Safe to call twice.
void ReleaseGraphics(bool withMouse);
