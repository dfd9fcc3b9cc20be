// wallpaper_check: loads one wallpaper (.skvw DirectX mesh, its textures and
// its folder's wp_data.ini) with the program's own loader and draws it with
// the program's own frame on the program's own device, saving each frame of
// the back buffer as a BMP.
//
// usage: wallpaper_check.exe MESH OUTPREFIX [options]
//   --stop N     render camera stop N (repeatable; default: every stop)
//   --eye X Y Z  render from an explicit eye position (repeatable)
//   --orbit N    also render N views evenly spaced around the scene at
//                stop 0's distance and elevation
//
// Output files: OUTPREFIX_stopN.bmp, OUTPREFIX_eyeN.bmp, OUTPREFIX_orbitN.bmp,
// at the display's size. Exit code is non-zero if the mesh, a texture the
// materials name, the device or a save failed.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <shlwapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "app/skyvane_state.h"
#include "packages/scene_descriptor.h"
#include "packages/scene_loading.h"
#include "render/frame_step.h"
#include "render/graphics_device.h"
#include "render/orbit_camera.h"
#include "render/scene_drawing.h"

namespace {

const float TwoPi = 6.2831855f;

struct View {
    std::wstring Tag;
    D3DXVECTOR3 Eye;
};

std::string Narrow(const std::wstring& text)
{
    char buffer[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, buffer, sizeof(buffer) - 1, nullptr, nullptr);
    return buffer;
}

// The texture names the materials give, so a texture that could not be
// loaded shows as a failure rather than as an untextured subset.
std::vector<std::string> TextureNames(const std::wstring& meshPath, IDirect3DDevice9* device)
{
    std::vector<std::string> names;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXLoadMeshFromXW(meshPath.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, &materials, nullptr, &count,
                                  &mesh)))
        return names;
    const D3DXMATERIAL* list = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    for (DWORD i = 0; i < count; ++i)
        names.push_back(list[i].pTextureFilename != nullptr ? list[i].pTextureFilename : "");
    materials->Release();
    mesh->Release();
    return names;
}

bool SaveFrame(const std::wstring& path)
{
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(g_app.graphics.Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)))
        return false;
    const bool saved = SUCCEEDED(D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_BMP, surface, nullptr, nullptr));
    surface->Release();
    return saved;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::printf("usage: wallpaper_check MESH OUTPREFIX [--stop N]... [--eye X Y Z]... [--orbit N]\n");
        return 2;
    }
    wchar_t full[MAX_PATH];
    GetFullPathNameW(argv[1], MAX_PATH, full, nullptr);
    const std::wstring meshPath = full;
    const std::wstring outPrefix = argv[2];

    std::vector<int> stops;
    std::vector<View> views;
    int orbit = 0;
    for (int i = 3; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--stop" && i + 1 < argc) {
            stops.push_back(_wtoi(argv[++i]));
        } else if (argument == L"--eye" && i + 3 < argc) {
            const D3DXVECTOR3 eye(static_cast<float>(wcstod(argv[i + 1], nullptr)),
                                  static_cast<float>(wcstod(argv[i + 2], nullptr)),
                                  static_cast<float>(wcstod(argv[i + 3], nullptr)));
            views.push_back({L"eye" + std::to_wstring(views.size()), eye});
            i += 3;
        } else if (argument == L"--orbit" && i + 1 < argc) {
            orbit = _wtoi(argv[++i]);
        } else {
            std::printf("unknown argument: %s\n", Narrow(argument).c_str());
            return 2;
        }
    }

    // The program's own device, windowed on the root desktop window, with the
    // settings a first start reads (quality 1, no overlay, no captions).
    ResetSkyvaneState();
    HWND root = GetDesktopWindow();
    g_app.desktop.RootDesktopWindow = root;
    g_app.settings.GraphicsQuality = 1;
    RenderParts parts = ProgramRender();
    if (CreateGraphicsDevice(parts, {root, nullptr, root, false}) != S_OK) {
        std::printf("FAIL: no Direct3D device\n");
        return 1;
    }
    std::printf("mesh: %s\n", Narrow(meshPath).c_str());
    if (LoadScene(parts, g_app.CurrentWallpaperPath, meshPath.c_str()) != S_OK) {
        std::printf("FAIL: the mesh did not load\n");
        return 1;
    }
    const SceneDescriptor& descriptor = g_app.descriptor;
    const LoadedScene& scene = g_app.scene;
    std::printf("descriptor: %s\n", PathFileExistsW(PackageFilePath(meshPath.c_str(), "wp_data.ini").c_str())
                                        ? "wp_data.ini"
                                        : "missing, using defaults");
    std::printf("background: %d %d %d  angle: %g..%g  radius: %g..%g\n", descriptor.BackgroundRed,
                descriptor.BackgroundGreen, descriptor.BackgroundBlue, descriptor.AngleLower, descriptor.AngleHigher,
                descriptor.RadiusMin, descriptor.RadiusMax);

    int failures = 0;
    const std::vector<std::string> names = TextureNames(meshPath, g_app.graphics.Device);
    for (DWORD i = 0; i < scene.SubsetCount; ++i) {
        const std::string name = i < names.size() ? names[i] : "";
        const bool missing = !name.empty() && scene.Textures[i] == nullptr;
        std::printf("subset %lu: texture \"%s\"%s\n", static_cast<unsigned long>(i), name.c_str(),
                    missing ? " FAIL: not loaded" : "");
        failures += missing ? 1 : 0;
    }

    if (stops.empty())
        for (const auto& stop : descriptor.CameraStops)
            stops.push_back(stop.first);
    std::vector<View> all;
    for (int n : stops) {
        const auto stop = descriptor.CameraStops.find(n);
        if (stop == descriptor.CameraStops.end()) {
            std::printf("no camera stop %d\n", n);
            return 2;
        }
        const std::map<int, std::wstring>::const_iterator caption = descriptor.Captions.find(n);
        std::printf("stop %d caption \"%s\"\n", n,
                    caption == descriptor.Captions.end() ? "" : Narrow(caption->second).c_str());
        all.push_back({L"stop" + std::to_wstring(n), D3DXVECTOR3(stop->second.X, stop->second.Y, stop->second.Z)});
    }
    all.insert(all.end(), views.begin(), views.end());
    if (orbit > 0) {
        OrbitCamera start;
        const auto first = descriptor.CameraStops.find(0);
        start.Position = first != descriptor.CameraStops.end()
                             ? D3DXVECTOR3(first->second.X, first->second.Y, first->second.Z)
                             : OrbitPosition(8.0f, 0.0f, 0.34f);
        SyncOrbitFromPosition(start);
        for (int i = 0; i < orbit; ++i) {
            const float azimuth = start.Azimuth + TwoPi * static_cast<float>(i) / static_cast<float>(orbit);
            all.push_back({L"orbit" + std::to_wstring(i), OrbitPosition(start.Radius, azimuth, start.Elevation)});
        }
    }

    for (const View& view : all) {
        // The camera rests where the tour would have brought it.
        g_app.camera.Position = view.Eye;
        SyncOrbitFromPosition(g_app.camera);
        g_app.frame.FrameTime = 20;
        AdvanceFrame(parts, ProgramFrame());
        DrawPicture(parts);
        const std::wstring path = outPrefix + L"_" + view.Tag + L".bmp";
        const bool saved = SaveFrame(path);
        std::printf("%s: eye (%.2f, %.2f, %.2f) -> %s%s\n", Narrow(view.Tag).c_str(), view.Eye.x, view.Eye.y,
                    view.Eye.z, Narrow(path).c_str(), saved ? "" : " FAIL: not saved");
        failures += saved ? 0 : 1;
    }
    WallpaperParts wallpaper = ProgramWallpaper();
    ReleaseGraphics(wallpaper, false);
    std::printf("%s\n", failures != 0 ? "RESULT: FAILURES" : "RESULT: OK");
    return failures != 0 ? 1 : 0;
}
