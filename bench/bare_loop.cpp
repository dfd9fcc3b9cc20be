// The yardstick for the program's costs: a bare Direct3D 9 loop that makes
// the same device on the same window, loads the same mesh with D3DX and
// draws it at the same 20 ms cap, and nothing else.
//
// usage: bare_loop.exe MESH SECONDS [monitors] [overlay]
// With "monitors" it draws as the program does on several monitors: on a
// window of its own over the whole desktop, the mesh once per monitor with
// that monitor's viewport and a projection of its shape. With "overlay" it
// draws the frame-rate text the program draws when asked to, in the same
// font and place, through one sprite.
// Like any program with a window it empties its message queue every frame.
// Prints "first frame after N ms" (from the process start) once the first
// frame is presented, then draws until SECONDS have passed (0: until killed),
// printing "frames N" with the frames presented so far once a second.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <mmsystem.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/process_clock.h"

namespace {

// A monitor's part of the back buffer and its projection.
struct View {
    D3DVIEWPORT9 Viewport;
    D3DXMATRIX Projection;
};

D3DXMATRIX ProjectionFor(float width, float height)
{
    // As wide as a 4:3 screen sees at the least.
    const float aspect = width / height;
    float fieldOfView = D3DX_PI / 4;
    if (aspect < 4.0f / 3.0f)
        fieldOfView = 2.0f * atanf(tanf(fieldOfView / 2) * (4.0f / 3.0f) / aspect);
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, fieldOfView, aspect, 1.0f, 1000.0f);
    return projection;
}

BOOL CALLBACK AddMonitorView(HMONITOR, HDC, LPRECT rect, LPARAM views)
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const DWORD width = static_cast<DWORD>(rect->right - rect->left);
    const DWORD height = static_cast<DWORD>(rect->bottom - rect->top);
    const View view = {{static_cast<DWORD>(rect->left - left), static_cast<DWORD>(rect->top - top), width, height,
                        0.0f, 1.0f},
                       ProjectionFor(static_cast<float>(width), static_cast<float>(height))};
    reinterpret_cast<std::vector<View>*>(views)->push_back(view);
    return TRUE;
}

// Where the program would draw: a child over the client area of the
// shell's desktop window when there is one (the program's draw window is a
// child of the shell's too), else a window of its own over the desktop.
HWND DesktopSizedWindow()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BareLoopMonitors";
    RegisterClassW(&windowClass);
    HWND shell = FindWindowW(L"Progman", nullptr);
    if (shell != nullptr) {
        RECT client;
        GetClientRect(shell, &client);
        return CreateWindowExW(0, windowClass.lpszClassName, L"bare loop", WS_CHILD | WS_VISIBLE, 0, 0,
                               client.right, client.bottom, shell, nullptr, windowClass.hInstance, nullptr);
    }
    return CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"bare loop", WS_POPUP | WS_VISIBLE,
                           GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
                           nullptr, windowClass.hInstance, nullptr);
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::printf("usage: bare_loop MESH SECONDS [monitors] [overlay]\n");
        return 2;
    }
    const std::wstring mesh = argv[1];
    const double seconds = wcstod(argv[2], nullptr);
    bool monitors = false, overlay = false;
    for (int i = 3; i < argc; ++i) {
        monitors = monitors || wcscmp(argv[i], L"monitors") == 0;
        overlay = overlay || wcscmp(argv[i], L"overlay") == 0;
    }
    timeBeginPeriod(1);

    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DDISPLAYMODE mode;
    if (direct3D == nullptr || FAILED(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        return 1;
    HWND window = monitors ? DesktopSizedWindow() : GetDesktopWindow();
    if (window == nullptr)
        return 1;
    std::vector<View> views;
    if (monitors) {
        mode.Width = static_cast<UINT>(GetSystemMetrics(SM_CXVIRTUALSCREEN));
        mode.Height = static_cast<UINT>(GetSystemMetrics(SM_CYVIRTUALSCREEN));
        EnumDisplayMonitors(nullptr, nullptr, AddMonitorView, reinterpret_cast<LPARAM>(&views));
        std::printf("%u views over %ux%u\n", static_cast<unsigned>(views.size()), mode.Width, mode.Height);
    } else {
        views.push_back({{0, 0, mode.Width, mode.Height, 0.0f, 1.0f},
                         ProjectionFor(static_cast<float>(mode.Width), static_cast<float>(mode.Height))});
    }
    D3DPRESENT_PARAMETERS present = {};
    present.BackBufferWidth = mode.Width;
    present.BackBufferHeight = mode.Height;
    present.BackBufferFormat = mode.Format;
    present.BackBufferCount = 2;
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = window;
    present.Windowed = TRUE;
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D16;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &present, &device)))
        return 1;

    ID3DXBuffer* materialBuffer = nullptr;
    DWORD count = 0;
    ID3DXMesh* model = nullptr;
    if (FAILED(D3DXLoadMeshFromXW(mesh.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, &materialBuffer, nullptr, &count,
                                  &model)))
        return 1;
    const D3DXMATERIAL* list = static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer());
    std::vector<D3DMATERIAL9> materials(count);
    std::vector<IDirect3DTexture9*> textures(count, nullptr);
    const std::wstring folder = mesh.substr(0, mesh.find_last_of(L"\\/") + 1);
    for (DWORD i = 0; i < count; ++i) {
        materials[i] = list[i].MatD3D;
        materials[i].Ambient = materials[i].Diffuse;
        if (list[i].pTextureFilename == nullptr)
            continue;
        wchar_t name[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, list[i].pTextureFilename, -1, name, MAX_PATH);
        D3DXCreateTextureFromFileW(device, (folder + name).c_str(), &textures[i]);
    }
    materialBuffer->Release();

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = 1.0f;
    device->LightEnable(0, TRUE);

    ID3DXFont* font = nullptr;
    ID3DXSprite* sprite = nullptr;
    if (overlay && (FAILED(D3DXCreateFontW(device, 23, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial", &font)) ||
                    FAILED(D3DXCreateSprite(device, &sprite))))
        return 1;

    const DWORD start = timeGetTime();
    DWORD reported = start;
    unsigned long frames = 0, framesAtReport = 0, shownRate = 0;
    bool first = true;
    float azimuth = 0.0f;
    for (;;) {
        const DWORD frameStart = timeGetTime();
        azimuth += 0.002f;
        const D3DXVECTOR3 eye(8.0f * cosf(azimuth), 2.7f, 8.0f * sinf(azimuth)), target(0, 0, 0), up(0, 1, 0);
        D3DXMATRIX view, world;
        D3DXMatrixLookAtLH(&view, &eye, &target, &up);
        D3DXMatrixIdentity(&world);
        const D3DXVECTOR3 rays = -eye;
        D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&light.Direction), &rays);
        device->SetLight(0, &light);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFD2D2D2, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_WORLD, &world);
        for (const View& each : views) {
            device->SetViewport(&each.Viewport);
            device->SetTransform(D3DTS_PROJECTION, &each.Projection);
            for (DWORD i = 0; i < count; ++i) {
                device->SetMaterial(&materials[i]);
                device->SetTexture(0, textures[i]);
                model->DrawSubset(i);
            }
        }
        if (overlay) {
            wchar_t text[512];
            swprintf(text, 512, L"FPS= %lu\r\nx= %f\r\ny= %f\r\nz= %f\r\nCam.pos.\u2116: %d\r\nr= %f\r\na= %f\r\nb= %f",
                     shownRate, static_cast<double>(eye.x), static_cast<double>(eye.y), static_cast<double>(eye.z), 0,
                     8.0, static_cast<double>(azimuth), 0.33);
            RECT area = {100, 42, 230, 280};
            sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
            font->DrawTextW(sprite, text, -1, &area, 0, 0xFFC0C0C0);
            sprite->End();
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        frames += 1;
        if (timeGetTime() - reported >= 1000) {
            reported += 1000;
            shownRate = frames - framesAtReport;
            framesAtReport = frames;
            std::printf("frames %lu\n", frames);
            std::fflush(stdout);
        }
        if (first) {
            std::printf("first frame after %.0f ms\n", MillisecondsSinceProcessStart());
            std::fflush(stdout);
            first = false;
        }
        PumpMessages();
        if (seconds > 0 && timeGetTime() - start > seconds * 1000.0)
            break;
        const DWORD elapsed = timeGetTime() - frameStart;
        if (elapsed < 20)
            Sleep(20 - elapsed);
    }
    if (sprite != nullptr)
        sprite->Release();
    if (font != nullptr)
        font->Release();
    for (IDirect3DTexture9* texture : textures)
        if (texture != nullptr)
            texture->Release();
    model->Release();
    device->Release();
    direct3D->Release();
    timeEndPeriod(1);
    return 0;
}
