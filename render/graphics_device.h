#pragma once
#include <windows.h>
#include <d3d9.h>

D3DMULTISAMPLE_TYPE MultiSampleForQuality(unsigned quality);

// Creates the Direct3D object and the one device the program draws with:
// windowed on the root desktop window, or full screen on the host window.
HRESULT CreateGraphicsDevice(HWND focusWindow);
