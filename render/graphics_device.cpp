/*
 * Creates and tears down the Direct3D object and the one device the program draws with, and gives
 * the device its fixed render, sampler and light state. CreateGraphicsDevice runs
 * CreateDeviceObjects, which reads the adapter's display mode, picks full screen or windowed and
 * the back buffer's size, fills the present parameters from the quality setting, and tries
 * hardware vertex processing before software. Fonts, the text sprite and the light come after the
 * device. On a failure ReleaseDevice undoes what was made, and the thread's last error is kept.
 * CheckLostDevice only reports where a lost device stands.
 */
#include "render/graphics_device.h"

#include <d3dx9.h>
#include <cwchar>

#include "render/display_monitors.h"
#include "render/fonts.h"
#include "render/monitor_views.h"
#include "render/release.h"

static const UINT BackBufferCount = 2;

static Direct3DSource g_direct3DSource = nullptr;

void SetDirect3DSource(Direct3DSource source)
{
    g_direct3DSource = source;
}

// The object made here is kept in graphics.Direct3D by CreateDeviceObjects and released by
// ReleaseDevice.
static IDirect3D9* CreateDirect3D()
{
    return g_direct3DSource != nullptr ? g_direct3DSource() : Direct3DCreate9(D3D_SDK_VERSION);
}

// Reads and counts down the fault switch; true when this device is refused.
// The error box of a failed start names the thread's last error, which
// this look must leave as it was.
static bool DeviceRefused()
{
    const DWORD lastError = GetLastError();
    wchar_t value[32] = {};
    // A missing variable gives 0, and a value that does not fit in 32 characters gives the size it
    // would need, so both leave the switch off.
    const DWORD length = GetEnvironmentVariableW(RefuseDeviceVariable, value, 32);
    SetLastError(lastError);
    if (length == 0 || length >= 32)
        return false;
    // The comparison ignores case, so "ALWAYS" refuses as well.
    if (lstrcmpiW(value, L"always") == 0)
        return true;
    // Text that is not a number parses as 0 and refuses nothing. A value of "3" refuses this
    // device and leaves "2" for the next one.
    const long remaining = wcstol(value, nullptr, 10);
    if (remaining <= 0)
        return false;
    wchar_t next[32];
    swprintf(next, 32, L"%ld", remaining - 1);
    SetEnvironmentVariableW(RefuseDeviceVariable, next);
    // The last error is restored a second time because the write could also have changed it.
    SetLastError(lastError);
    return true;
}

// Quality 2 asks for two samples per pixel and 3 for four; every other level, 0 and 1 included,
// asks for none.
D3DMULTISAMPLE_TYPE MultiSampleForQuality(unsigned quality)
{
    switch (quality) {
    case 2: return D3DMULTISAMPLE_2_SAMPLES;
    case 3: return D3DMULTISAMPLE_4_SAMPLES;
    default: return D3DMULTISAMPLE_NONE;
    }
}

void ApplyDrawLook(IDirect3DDevice9* device, const DrawLook& look)
{
    if (device == nullptr)
        return;
    device->SetRenderState(D3DRS_FILLMODE, look.FillMode);
    device->SetRenderState(D3DRS_SRCBLEND, look.SourceBlend);
    device->SetRenderState(D3DRS_DESTBLEND, look.DestinationBlend);
}

// Blending is always on with the default look's source-alpha blend, and counter-clockwise faces
// are culled. Only quality 1 turns the multisample antialias state off.
static void ApplyRenderStates(IDirect3DDevice9* device, unsigned quality)
{
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    ApplyDrawLook(device, DefaultDrawLook);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, quality == 1 ? FALSE : TRUE);
}

static void ApplyTextureFilter(IDirect3DDevice9* device, unsigned quality)
{
    struct Filter {
        D3DTEXTUREFILTERTYPE Mip, Min, Mag;
        DWORD Anisotropy;
    };
    // The table is indexed by quality: 0 is point sampling throughout, 1 is linear min and mag
    // with point mips, 2 is trilinear, and 3 is anisotropic with a maximum of 4. Above 3 the
    // sampler keeps the device's defaults.
    static const Filter filters[] = {
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT, 0},
        {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 0},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 0},
        {D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, 4},
    };
    if (quality > 3)
        return;
    const Filter& filter = filters[quality];
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, filter.Mip);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter.Min);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter.Mag);
    // Only level 3 sets the anisotropy; the other levels leave it at the device's default.
    if (filter.Anisotropy != 0)
        device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, filter.Anisotropy);
}

// This checks the default adapter, the one the device is made on. A null Direct3D object gives
// false.
bool QualityAvailable(IDirect3D9* direct3D, unsigned quality)
{
    return direct3D != nullptr && direct3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_D16, TRUE,
                                                                        MultiSampleForQuality(quality), nullptr) == D3D_OK;
}

// This is a white directional light in slot 0, first aimed along (1,1,1) normalized; AdvanceFrame
// later rewrites SceneLight.Direction from the camera. With an ambient of 0, faces turned away
// from the light stay black.
static void SetUpSceneLight(GraphicsState& graphics)
{
    D3DLIGHT9& light = graphics.SceneLight;
    light = D3DLIGHT9{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse.r = 1.0f;
    light.Diffuse.g = 1.0f;
    light.Diffuse.b = 1.0f;
    light.Range = 3.0f;
    D3DXVECTOR3 direction(1.0f, 1.0f, 1.0f);
    // D3DVECTOR and D3DXVECTOR3 are both three floats, so the direction is normalized in place:
    // (1,1,1) becomes about (0.577, 0.577, 0.577).
    D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&light.Direction), &direction);
    IDirect3DDevice9* device = graphics.Device;
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0);
}

// The fault switch is read before every attempt. A count of 1 refuses the hardware try and lets
// the software retry through; "always" refuses both.
static HRESULT MakeDevice(IDirect3D9* direct3D, const DeviceRequest& request, DWORD vertexProcessing,
                          D3DPRESENT_PARAMETERS& present, IDirect3DDevice9** device)
{
    if (DeviceRefused())
        return D3DERR_NOTAVAILABLE;
    return direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, request.FocusWindow, vertexProcessing, &present,
                                  device);
}

// A windowed device on a window of the program's own covers that window's
// client area, every monitor it spans, and its views follow the monitors.
// Full screen and on the root desktop window (which shows the whole buffer
// on the primary monitor) the buffer is the display mode's, one view.
static HWND ViewWindowFor(const DeviceRequest& request, bool fullScreen, SIZE& client)
{
    // Returning null leaves `client` at the display mode's size. A failing GetClientRect or a
    // client area of zero width or height falls back the same way.
    if (fullScreen || request.DesktopWindow == nullptr || request.DesktopWindow == GetDesktopWindow())
        return nullptr;
    RECT rect;
    if (!GetClientRect(request.DesktopWindow, &rect) || rect.right <= 0 || rect.bottom <= 0)
        return nullptr;
    client = {rect.right, rect.bottom};
    return request.DesktopWindow;
}

// Each failure returns at once, with what was already made still held in graphics;
// CreateGraphicsDevice then releases it.
static HRESULT CreateDeviceObjects(RenderParts& parts, const DeviceRequest& request)
{
    GraphicsState& graphics = parts.graphics;
    const unsigned quality = parts.settings.GraphicsQuality;
    graphics.Direct3D = CreateDirect3D();
    if (graphics.Direct3D == nullptr)
        return E_FAIL;
    D3DDISPLAYMODE mode;
    if (FAILED(graphics.Direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        return E_FAIL;
    graphics.DisplayWidth = mode.Width;
    graphics.DisplayHeight = mode.Height;
    // The aspect comes from the display mode, not the back buffer: a 1920x1080 mode gives about
    // 1.778.
    graphics.AspectRatio = static_cast<float>(mode.Width) / static_cast<float>(mode.Height);
    // Until the views are laid out, the overlays go on the display as a whole.
    graphics.OverlayArea = DisplayOverlayArea(graphics);
    graphics.OverlayDpi = PrimaryMonitorDpi();

    // When the focus, host and desktop windows are all the same window, the result is windowed on
    // that window, not full screen.
    const bool fullScreen = request.FocusWindow == request.HostWindow && request.DesktopWindow != request.HostWindow;
    SIZE client = {static_cast<LONG>(mode.Width), static_cast<LONG>(mode.Height)};
    graphics.ViewWindow = ViewWindowFor(request, fullScreen, client);
    // For a view window the back buffer is the client area's size; otherwise it is the display
    // mode's size.
    graphics.BackBufferWidth = static_cast<UINT>(client.cx);
    graphics.BackBufferHeight = static_cast<UINT>(client.cy);
    // This makes the first RefreshMonitorViews lay out the views for this buffer.
    graphics.ViewsStale = true;
    D3DPRESENT_PARAMETERS present = {};
    present.BackBufferWidth = graphics.BackBufferWidth;
    present.BackBufferHeight = graphics.BackBufferHeight;
    // The mode's own format lets a full-screen device keep the current display mode.
    present.BackBufferFormat = mode.Format;
    present.BackBufferCount = BackBufferCount;
    present.MultiSampleType = MultiSampleForQuality(quality);
    // Direct3D 9 requires the discard swap effect when the buffer is multisampled.
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    // A full-screen device presents on the host window. A windowed one presents on the desktop
    // window, whether that is the root window or the program's own.
    present.hDeviceWindow = fullScreen ? request.HostWindow : request.DesktopWindow;
    present.Windowed = fullScreen ? FALSE : TRUE;
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D16;

    IDirect3DDevice9* device = nullptr;
    // The software try comes only after the user dismisses the notice. A second failure returns
    // E_FAIL with the Direct3D object still held.
    if (FAILED(MakeDevice(graphics.Direct3D, request, D3DCREATE_HARDWARE_VERTEXPROCESSING, present, &device))) {
        MessageBoxW(request.HostWindow,
                    L"Failed to create device in Hardware mode,\nwill try to run application in Software mode.",
                    L"Notification", MB_OK);
        if (FAILED(MakeDevice(graphics.Direct3D, request, D3DCREATE_SOFTWARE_VERTEXPROCESSING, present, &device)))
            return E_FAIL;
    }
    graphics.Device = device;

    ApplyRenderStates(device, quality);
    // In shutdown mode the sampler keeps the device's defaults.
    if (!request.ShutdownMode)
        ApplyTextureFilter(device, quality);
    // These are made on the finished device, after its render states. Unlike the steps above, they
    // return no failure here.
    MakeDeviceFonts(graphics, parts.settings, parts.captions, parts.frameRate);
    MakeTextSprite(graphics);
    SetUpSceneLight(graphics);
    return S_OK;
}

// The last error is saved around ReleaseDevice so that the caller's error box can still name why
// the start failed.
HRESULT CreateGraphicsDevice(RenderParts& parts, const DeviceRequest& request)
{
    const HRESULT result = CreateDeviceObjects(parts, request);
    // Any result other than S_OK counts as a failure and is cleaned up.
    if (result != S_OK) {
        const DWORD lastError = GetLastError();
        ReleaseDevice(parts);
        SetLastError(lastError);
    }
    return result;
}

// A null device counts as still lost. Only D3D_OK clears DeviceLost. D3DERR_DEVICENOTRESET lets
// the caller release and make a new device, and every other code keeps waiting.
LostDeviceState CheckLostDevice(GraphicsState& graphics)
{
    if (graphics.Device == nullptr)
        return LostDeviceState::StillLost;
    switch (graphics.Device->TestCooperativeLevel()) {
    case D3D_OK: graphics.DeviceLost = false; return LostDeviceState::Back;
    case D3DERR_DEVICENOTRESET: return LostDeviceState::ReadyForNewDevice;
    default: return LostDeviceState::StillLost;
    }
}

// The fonts and sprite go before the device they were made on, and the device goes before the
// Direct3D object that made it. DeviceLost is cleared so that a later device starts as not lost.
void ReleaseDevice(RenderParts& parts)
{
    GraphicsState& graphics = parts.graphics;
    ReleaseFonts(parts.captions, parts.frameRate);
    ReleaseTextSprite(graphics);
    ReleaseAndClear(graphics.Device);
    ReleaseAndClear(graphics.Direct3D);
    graphics.DeviceLost = false;
}
