// wallpaper_check: loads one wallpaper (.skvw DirectX mesh + textures + the
// folder's wp_data.ini) with the real D3DX 9 and renders it with the same
// fixed-function state as the live wallpaper, saving each frame as a BMP.
//
// usage: wallpaper_check.exe MESH OUTPREFIX [options]
//   --stop N          render camera stop N (repeatable; default: every stop)
//   --eye X Y Z       render from an explicit eye position (repeatable)
//   --orbit N         also render N views evenly spaced around the scene at
//                     stop 0's distance and elevation
//   --size W H        back buffer size (default 1920 1080)
//   --light-reversed  point the light along +eye instead of -eye
//
// Output files: OUTPREFIX_stopN.bmp, OUTPREFIX_eyeN.bmp, OUTPREFIX_orbitN.bmp.
// Exit code is non-zero if the mesh, any texture, the device or a save failed.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct View {
    std::wstring tag;
    D3DXVECTOR3 eye;
};

std::wstring IniString(const std::wstring &ini, const wchar_t *sec, const wchar_t *key)
{
    wchar_t buf[256] = {0};
    GetPrivateProfileStringW(sec, key, L"", buf, 256, ini.c_str());
    return buf;
}

bool IniReal(const std::wstring &ini, const wchar_t *sec, const wchar_t *key, float *out)
{
    std::wstring s = IniString(ini, sec, key);
    if (s.empty())
        return false;
    *out = (float)wcstod(s.c_str(), nullptr);
    return true;
}

std::string Narrow(const std::wstring &w)
{
    char buf[1024] = {0};
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, buf, sizeof(buf) - 1, nullptr, nullptr);
    return buf;
}

LRESULT CALLBACK WndProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcW(h, m, w, l);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3) {
        printf("usage: wallpaper_check MESH OUTPREFIX [--stop N]... [--eye X Y Z]... [--orbit N] [--size W H] [--light-reversed]\n");
        return 2;
    }
    wchar_t full[MAX_PATH];
    GetFullPathNameW(argv[1], MAX_PATH, full, nullptr);
    std::wstring meshPath = full;
    std::wstring outPrefix = argv[2];
    std::wstring folder = meshPath.substr(0, meshPath.find_last_of(L"\\/") + 1);
    std::wstring ini = folder + L"wp_data.ini";

    std::vector<int> stops;
    std::vector<View> views;
    int orbit = 0;
    UINT width = 1920, height = 1080;
    bool lightReversed = false;
    for (int i = 3; i < argc; ++i) {
        std::wstring a = argv[i];
        if (a == L"--stop" && i + 1 < argc) {
            stops.push_back(_wtoi(argv[++i]));
        } else if (a == L"--eye" && i + 3 < argc) {
            View v;
            v.tag = L"eye" + std::to_wstring(views.size());
            v.eye.x = (float)wcstod(argv[i + 1], nullptr);
            v.eye.y = (float)wcstod(argv[i + 2], nullptr);
            v.eye.z = (float)wcstod(argv[i + 3], nullptr);
            views.push_back(v);
            i += 3;
        } else if (a == L"--orbit" && i + 1 < argc) {
            orbit = _wtoi(argv[++i]);
        } else if (a == L"--size" && i + 2 < argc) {
            width = (UINT)_wtoi(argv[i + 1]);
            height = (UINT)_wtoi(argv[i + 2]);
            i += 2;
        } else if (a == L"--light-reversed") {
            lightReversed = true;
        } else {
            printf("unknown argument: %s\n", Narrow(a).c_str());
            return 2;
        }
    }

    // Scene descriptor: same keys and defaults as the wallpaper itself.
    bool haveIni = GetFileAttributesW(ini.c_str()) != INVALID_FILE_ATTRIBUTES;
    printf("mesh: %s\n", Narrow(meshPath).c_str());
    printf("descriptor: %s%s\n", Narrow(ini).c_str(), haveIni ? "" : " (missing, using defaults)");
    float bgR = 0, bgG = 0, bgB = 0;
    IniReal(ini, L"FONCOLOR", L"R", &bgR);
    IniReal(ini, L"FONCOLOR", L"G", &bgG);
    IniReal(ini, L"FONCOLOR", L"B", &bgB);
    float angHi = 1.33f, angLo = 0.1f, radMax = 8.0f, radMin = 8.0f;
    IniReal(ini, L"ANGLE", L"HIGHER", &angHi);
    IniReal(ini, L"ANGLE", L"LOWER", &angLo);
    bool haveRad = IniReal(ini, L"RADIUS", L"MAX", &radMax);
    haveRad = IniReal(ini, L"RADIUS", L"MIN", &radMin) && haveRad;
    printf("background: %g %g %g  angle: %g..%g  radius: %g..%g%s\n", bgR, bgG, bgB, angLo, angHi,
           radMin, radMax, haveRad ? "" : " (default)");

    std::vector<D3DXVECTOR3> stopEyes;
    for (int n = 0;; ++n) {
        wchar_t kx[16], ky[16], kz[16], kc[16];
        swprintf(kx, 16, L"POS%dX", n);
        swprintf(ky, 16, L"POS%dY", n);
        swprintf(kz, 16, L"POS%dZ", n);
        swprintf(kc, 16, L"CAP%d", n);
        D3DXVECTOR3 e;
        if (!IniReal(ini, L"CAMERA", kx, &e.x) || !IniReal(ini, L"CAMERA", ky, &e.y) ||
            !IniReal(ini, L"CAMERA", kz, &e.z))
            break;
        stopEyes.push_back(e);
        float r = D3DXVec3Length(&e);
        float elev = r > 0 ? asinf(e.y / r) : 0.0f;
        std::wstring cap = IniString(ini, L"CAPTION", kc);
        bool ok = r >= radMin - 1e-3f && r <= radMax + 1e-3f && elev >= angLo - 1e-3f && elev <= angHi + 1e-3f;
        printf("stop %d: eye (%g, %g, %g) r=%.2f elev=%.3f %s caption=\"%s\"%s\n", n, e.x, e.y, e.z, r,
               elev, ok ? "ok" : "OUTSIDE LIMITS", Narrow(cap).c_str(),
               cap.size() > 127 ? " (TOO LONG)" : "");
    }
    if (stopEyes.empty())
        stopEyes.push_back(D3DXVECTOR3(0.0f, 8.0f * sinf(0.4f), -8.0f * cosf(0.4f)));
    if (stops.empty() && views.empty())
        for (size_t n = 0; n < stopEyes.size(); ++n)
            stops.push_back((int)n);
    std::vector<View> all;
    for (int n : stops) {
        if (n < 0 || n >= (int)stopEyes.size()) {
            printf("no camera stop %d\n", n);
            return 2;
        }
        all.push_back({L"stop" + std::to_wstring(n), stopEyes[n]});
    }
    for (const View &v : views)
        all.push_back(v);
    if (orbit > 0) {
        D3DXVECTOR3 e0 = stopEyes[0];
        float r = D3DXVec3Length(&e0);
        float elev = asinf(e0.y / r);
        float az0 = atan2f(e0.z, e0.x);
        for (int k = 0; k < orbit; ++k) {
            float az = az0 + 2.0f * D3DX_PI * k / orbit;
            all.push_back({L"orbit" + std::to_wstring(k),
                           D3DXVECTOR3(r * cosf(elev) * cosf(az), r * sinf(elev), r * cosf(elev) * sinf(az))});
        }
    }

    WNDCLASSW wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WallpaperCheck";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"wallpaper_check", WS_POPUP | WS_VISIBLE, 0, 0,
                                (int)width, (int)height, nullptr, nullptr, wc.hInstance, nullptr);

    IDirect3D9 *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) {
        printf("FAIL: Direct3DCreate9\n");
        return 1;
    }
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = hwnd;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9 *dev = nullptr;
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &dev);
    if (FAILED(hr)) {
        printf("FAIL: CreateDevice hr=0x%08lx\n", (unsigned long)hr);
        return 1;
    }

    int failures = 0;
    ID3DXBuffer *matBuf = nullptr;
    DWORD numMat = 0;
    ID3DXMesh *mesh = nullptr;
    hr = D3DXLoadMeshFromXW(meshPath.c_str(), D3DXMESH_MANAGED, dev, nullptr, &matBuf, nullptr, &numMat, &mesh);
    if (FAILED(hr) || !mesh) {
        printf("FAIL: D3DXLoadMeshFromXW hr=0x%08lx\n", (unsigned long)hr);
        return 1;
    }
    printf("mesh loaded: %lu faces, %lu vertices, %lu materials, FVF 0x%lx\n",
           (unsigned long)mesh->GetNumFaces(), (unsigned long)mesh->GetNumVertices(), (unsigned long)numMat,
           (unsigned long)mesh->GetFVF());
    {
        void *vb = nullptr;
        if (SUCCEEDED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vb))) {
            D3DXVECTOR3 lo, hi, c;
            float rad;
            DWORD stride = mesh->GetNumBytesPerVertex();
            D3DXComputeBoundingBox((const D3DXVECTOR3 *)vb, mesh->GetNumVertices(), stride, &lo, &hi);
            D3DXComputeBoundingSphere((const D3DXVECTOR3 *)vb, mesh->GetNumVertices(), stride, &c, &rad);
            mesh->UnlockVertexBuffer();
            printf("bounds: (%.2f %.2f %.2f)..(%.2f %.2f %.2f)\n", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
        }
    }

    D3DXMATERIAL *mats = matBuf ? (D3DXMATERIAL *)matBuf->GetBufferPointer() : nullptr;
    std::vector<D3DMATERIAL9> materials(numMat);
    std::vector<IDirect3DTexture9 *> textures(numMat, nullptr);
    for (DWORD i = 0; i < numMat; ++i) {
        materials[i] = mats[i].MatD3D;
        materials[i].Ambient = materials[i].Diffuse;
        const char *tf = mats[i].pTextureFilename;
        printf("material %lu: diffuse %.2f %.2f %.2f %.2f emissive %.2f %.2f %.2f texture \"%s\"", (unsigned long)i,
               materials[i].Diffuse.r, materials[i].Diffuse.g, materials[i].Diffuse.b, materials[i].Diffuse.a,
               materials[i].Emissive.r, materials[i].Emissive.g, materials[i].Emissive.b, tf ? tf : "");
        if (tf && *tf) {
            wchar_t wname[MAX_PATH] = {0};
            MultiByteToWideChar(CP_ACP, 0, tf, -1, wname, MAX_PATH);
            std::wstring texPath = folder + wname;
            hr = D3DXCreateTextureFromFileW(dev, texPath.c_str(), &textures[i]);
            if (FAILED(hr)) {
                printf(" FAIL: D3DXCreateTextureFromFileW(%s) hr=0x%08lx", Narrow(texPath).c_str(),
                       (unsigned long)hr);
                textures[i] = nullptr;
                ++failures;
            } else {
                D3DSURFACE_DESC d;
                textures[i]->GetLevelDesc(0, &d);
                printf(" -> %ux%u fmt %u, %lu levels", d.Width, d.Height, (unsigned)d.Format,
                       (unsigned long)textures[i]->GetLevelCount());
            }
        }
        printf("\n");
    }

    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev->SetRenderState(D3DRS_AMBIENT, 0);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    dev->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);

    D3DXMATRIX world, proj;
    D3DXMatrixIdentity(&world);
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 4.0f, (float)width / (float)height, 1.0f, 1000.0f);
    dev->SetTransform(D3DTS_WORLD, &world);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    D3DCOLOR bg = D3DCOLOR_XRGB((int)bgR & 255, (int)bgG & 255, (int)bgB & 255);

    for (const View &v : all) {
        D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0), dir;
        D3DXMATRIX view;
        D3DXMatrixLookAtLH(&view, &v.eye, &at, &up);
        dev->SetTransform(D3DTS_VIEW, &view);

        // Head-light: the light travels from the eye toward the target.
        D3DXVec3Normalize(&dir, &v.eye);
        if (!lightReversed)
            dir = -dir;
        D3DLIGHT9 light = {};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = light.Diffuse.a = 1.0f;
        light.Direction = dir;
        dev->SetLight(0, &light);
        dev->LightEnable(0, TRUE);

        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, bg, 1.0f, 0);
        dev->BeginScene();
        for (DWORD i = 0; i < numMat; ++i) {
            dev->SetMaterial(&materials[i]);
            dev->SetTexture(0, textures[i]);
            mesh->DrawSubset(i);
        }
        dev->EndScene();

        IDirect3DSurface9 *bb = nullptr;
        dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb);
        std::wstring out = outPrefix + L"_" + v.tag + L".bmp";
        hr = D3DXSaveSurfaceToFileW(out.c_str(), D3DXIFF_BMP, bb, nullptr, nullptr);
        bb->Release();
        printf("%s: eye (%.2f, %.2f, %.2f) -> %s%s\n", Narrow(v.tag).c_str(), v.eye.x, v.eye.y, v.eye.z,
               Narrow(out).c_str(), FAILED(hr) ? " SAVE FAILED" : "");
        if (FAILED(hr))
            ++failures;
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }

    for (IDirect3DTexture9 *t : textures)
        if (t)
            t->Release();
    if (matBuf)
        matBuf->Release();
    mesh->Release();
    dev->Release();
    d3d->Release();
    DestroyWindow(hwnd);
    printf("%s\n", failures ? "RESULT: FAILURES" : "RESULT: OK");
    fflush(stdout);
    return failures ? 1 : 0;
}
