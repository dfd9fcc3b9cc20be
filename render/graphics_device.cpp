#include "render/graphics_device.h"

#include <d3dx9.h>

#include "app/skyvane_state.h"
#include "render/camera_tour.h"

static const UINT BackBufferCount = 2;

D3DMULTISAMPLE_TYPE MultiSampleForQuality(unsigned quality)
{
    switch (quality) {
    case 2: return D3DMULTISAMPLE_2_SAMPLES;
    case 3: return D3DMULTISAMPLE_4_SAMPLES;
    default: return D3DMULTISAMPLE_NONE;
    }
}

static void ApplyRenderStates(IDirect3DDevice9* device, unsigned quality)
{
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, quality == 1 ? FALSE : TRUE);
}

static void ApplyTextureFilter(IDirect3DDevice9* device, unsigned quality)
{
    struct Filter {
        D3DTEXTUREFILTERTYPE Mip, Min, Mag;
        DWORD Anisotropy;
    };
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
    if (filter.Anisotropy != 0)
        device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, filter.Anisotropy);
}

static void CreateFpsFont(IDirect3DDevice9* device)
{
    GraphicsState& graphics = g_app.graphics;
    if (D3DXCreateFontW(device, 23, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"Arial", &graphics.FpsFont) != S_OK) {
        graphics.FpsFont = nullptr;
        g_app.settings.ShowFPS = false;
    }
}

static void SetUpSceneLight(IDirect3DDevice9* device)
{
    D3DLIGHT9& light = g_app.graphics.SceneLight;
    light = D3DLIGHT9{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse.r = 1.0f;
    light.Diffuse.g = 1.0f;
    light.Diffuse.b = 1.0f;
    light.Range = 3.0f;
    D3DXVECTOR3 direction(1.0f, 1.0f, 1.0f);
    D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&light.Direction), &direction);
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0);
}

HRESULT CreateGraphicsDevice(HWND focusWindow)
{
    GraphicsState& graphics = g_app.graphics;
    const unsigned quality = g_app.settings.GraphicsQuality;
    graphics.Direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (graphics.Direct3D == nullptr)
        return E_FAIL;
    D3DDISPLAYMODE mode;
    if (FAILED(graphics.Direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        return E_FAIL;
    graphics.DisplayWidth = mode.Width;
    graphics.DisplayHeight = mode.Height;
    graphics.AspectRatio = static_cast<float>(mode.Width) / static_cast<float>(mode.Height);

    const bool fullScreen = focusWindow == g_app.shell.HostWindow;
    D3DPRESENT_PARAMETERS present = {};
    present.BackBufferWidth = mode.Width;
    present.BackBufferHeight = mode.Height;
    present.BackBufferFormat = mode.Format;
    present.BackBufferCount = BackBufferCount;
    present.MultiSampleType = MultiSampleForQuality(quality);
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = fullScreen ? g_app.shell.HostWindow : g_app.shell.RootDesktopWindow;
    present.Windowed = fullScreen ? FALSE : TRUE;
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D16;

    IDirect3DDevice9* device = nullptr;
    if (FAILED(graphics.Direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focusWindow,
                                               D3DCREATE_HARDWARE_VERTEXPROCESSING, &present, &device))) {
        MessageBoxW(g_app.shell.HostWindow,
                    L"Failed to create device in Hardware mode,\nwill try to run application in Software mode.",
                    L"Notification", MB_OK);
        if (FAILED(graphics.Direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focusWindow,
                                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &present, &device)))
            return E_FAIL;
    }
    graphics.Device = device;

    ApplyRenderStates(device, quality);
    if (!g_app.desktop.ShutdownMode)
        ApplyTextureFilter(device, quality);
    if (g_app.settings.ShowFPS)
        CreateFpsFont(device);
    CreateCaptionFont();
    SetUpSceneLight(device);
    return S_OK;
}
