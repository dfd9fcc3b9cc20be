#pragma once
#include <windows.h>
#include <d3d9.h>

#include "render/render_parts.h"

D3DMULTISAMPLE_TYPE MultiSampleForQuality(unsigned quality);

// Whether the adapter can draw with the multisampling of a quality level
// (1 to 3) on the device's depth format, windowed.
bool QualityAvailable(IDirect3D9* direct3D, unsigned quality);

// How triangles are filled and blended over what is behind them.
struct DrawLook {
    D3DFILLMODE FillMode;
    D3DBLEND SourceBlend;
    D3DBLEND DestinationBlend;
};

// The look of every frame outside mesh mode, set when the device is made.
static const DrawLook DefaultDrawLook = {D3DFILL_SOLID, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};

// Sets the look on the device; nothing happens without one.
void ApplyDrawLook(IDirect3DDevice9* device, const DrawLook& look);

// Where the device goes: full screen on the host window when that is the
// focus window and another is the desktop window; windowed on the host
// window when it is both (laid over every monitor for the screen saver);
// otherwise windowed on the desktop window: the root desktop window, or
// Skyvane's own window in the shell's tree.
struct DeviceRequest {
    HWND FocusWindow;
    HWND HostWindow;
    HWND DesktopWindow;
    bool ShutdownMode;  // no texture filter is set then
};

// Creates the Direct3D object and the one device the program draws with,
// then its fonts (a font that cannot be made is left out and noted in its
// overlay) and the scene light. A failure leaves nothing behind.
HRESULT CreateGraphicsDevice(RenderParts& parts, const DeviceRequest& request);

// Releases the fonts, the device and the Direct3D object; safe to call twice.
void ReleaseDevice(RenderParts& parts);

// Where a lost device stands: still lost, back by itself, or ready for a new
// device (a lost device is never reset in place).
enum class LostDeviceState { StillLost, Back, ReadyForNewDevice };
LostDeviceState CheckLostDevice(GraphicsState& graphics);

// Where the Direct3D object comes from: Direct3DCreate9 unless a test
// installs its own source (null puts the real one back).
typedef IDirect3D9* (*Direct3DSource)();
void SetDirect3DSource(Direct3DSource source);

// A deliberate fault for tests: while the environment variable holds a
// number n > 0, the next n devices are refused as if the hardware could not
// make them (each refusal counts n down); "always" refuses every one.
static const wchar_t RefuseDeviceVariable[] = L"SKYVANE_REFUSE_DEVICE";
