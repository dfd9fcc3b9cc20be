// The yardstick for the program's costs: a bare Direct3D 9 loop that makes
// the same device on the same window, loads the same mesh with D3DX and
// draws it at the same 20 ms cap, and nothing else.
//
// usage: bare_loop.exe MESH SECONDS
// Prints "first frame after N ms" (from the process start) once the first
// frame is presented, then draws until SECONDS have passed (0: until killed),
// printing "frames N" with the frames presented so far once a second.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <mmsystem.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/process_clock.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::printf("usage: bare_loop MESH SECONDS\n");
        return 2;
    }
    const std::wstring mesh = argv[1];
    const double seconds = wcstod(argv[2], nullptr);
    timeBeginPeriod(1);

    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DDISPLAYMODE mode;
    if (direct3D == nullptr || FAILED(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        return 1;
    HWND window = GetDesktopWindow();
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

    const DWORD start = timeGetTime();
    DWORD reported = start;
    unsigned long frames = 0;
    bool first = true;
    float azimuth = 0.0f;
    for (;;) {
        const DWORD frameStart = timeGetTime();
        azimuth += 0.002f;
        const D3DXVECTOR3 eye(8.0f * cosf(azimuth), 2.7f, 8.0f * sinf(azimuth)), target(0, 0, 0), up(0, 1, 0);
        D3DXMATRIX view, projection, world;
        D3DXMatrixLookAtLH(&view, &eye, &target, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, static_cast<float>(mode.Width) / mode.Height, 1.0f,
                                   1000.0f);
        D3DXMatrixIdentity(&world);
        const D3DXVECTOR3 rays = -eye;
        D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&light.Direction), &rays);
        device->SetLight(0, &light);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFD2D2D2, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTransform(D3DTS_WORLD, &world);
        for (DWORD i = 0; i < count; ++i) {
            device->SetMaterial(&materials[i]);
            device->SetTexture(0, textures[i]);
            model->DrawSubset(i);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        frames += 1;
        if (timeGetTime() - reported >= 1000) {
            reported += 1000;
            std::printf("frames %lu\n", frames);
            std::fflush(stdout);
        }
        if (first) {
            std::printf("first frame after %.0f ms\n", MillisecondsSinceProcessStart());
            std::fflush(stdout);
            first = false;
        }
        if (seconds > 0 && timeGetTime() - start > seconds * 1000.0)
            break;
        const DWORD elapsed = timeGetTime() - frameStart;
        if (elapsed < 20)
            Sleep(20 - elapsed);
    }
    for (IDirect3DTexture9* texture : textures)
        if (texture != nullptr)
            texture->Release();
    model->Release();
    device->Release();
    direct3D->Release();
    timeEndPeriod(1);
    return 0;
}
