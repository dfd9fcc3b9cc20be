#include "packages/scene_loading.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "packages/scene_descriptor.h"
#include "render/camera_tour.h"
#include "render/graphics_device.h"
#include "render/release.h"
#include "render/wallpaper_fade.h"

namespace {

// Texture names as the materials store them, byte for byte: materials that
// name the same file share one texture, which holds one reference for all.
typedef std::map<std::string, IDirect3DBaseTexture9*> TextureCache;

IDirect3DBaseTexture9* LoadTexture(IDirect3DDevice9* device, const wchar_t* meshPath, const char* name)
{
    const std::wstring path = PackageFilePath(meshPath, name);
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileW(device, path.c_str(), &texture)))
        return nullptr;
    IDirect3DBaseTexture9* base = nullptr;
    if (FAILED(texture->QueryInterface(IID_IDirect3DBaseTexture9, reinterpret_cast<void**>(&base))))
        base = nullptr;
    texture->Release();
    return base;
}

// A .x file names its form in its header ("xof 0303txt 0032"). The
// compressed forms are refused: D3DX's decompressor reads and writes past
// its buffers when a block's sizes or its deflate data are damaged, which
// takes the whole program down with a file the user merely downloaded. The
// wallpapers are text, and a compressed mesh can be saved as text.
bool IsCompressedMesh(const wchar_t* meshPath)
{
    HANDLE file = CreateFileW(meshPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char header[16] = {};
    DWORD read = 0;
    const bool complete = ReadFile(file, header, sizeof(header), &read, nullptr) && read == sizeof(header);
    CloseHandle(file);
    return complete && (memcmp(header + 8, "tzip", 4) == 0 || memcmp(header + 8, "bzip", 4) == 0);
}

}  // namespace

void ShowMissingWallpaperNotice()
{
    MessageBoxW(nullptr, L"Can't find wallpaper file", L"Notification", MB_ICONERROR);
}

HRESULT LoadScene(RenderParts& parts, wchar_t* currentWallpaperPath, const wchar_t* meshPath)
{
    if (!PathFileExistsW(meshPath)) {
        ShowMissingWallpaperNotice();
        return E_FAIL;
    }
    IDirect3DDevice9* device = parts.graphics.Device;
    LoadedScene& scene = parts.scene;
    ID3DXBuffer* materialBuffer = nullptr;
    DWORD materialCount = 0;
    ID3DXMesh* mesh = nullptr;
    if (device == nullptr || IsCompressedMesh(meshPath) ||
        FAILED(D3DXLoadMeshFromXW(meshPath, D3DXMESH_SYSTEMMEM, device, nullptr, &materialBuffer, nullptr,
                                  &materialCount, &mesh)))
        return E_FAIL;

    const D3DXMATERIAL* materials =
        materialBuffer != nullptr ? static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer()) : nullptr;
    if (materials == nullptr)
        materialCount = 0;
    scene.Mesh = mesh;
    scene.SubsetCount = materialCount;
    scene.Materials = new D3DMATERIAL9[materialCount]();
    scene.Textures = new IDirect3DBaseTexture9*[materialCount]();
    TextureCache cache;
    for (DWORD i = 0; i < materialCount; ++i) {
        scene.Materials[i] = materials[i].MatD3D;
        scene.Materials[i].Ambient = scene.Materials[i].Diffuse;
        const char* name = materials[i].pTextureFilename;
        if (name == nullptr)
            continue;
        const auto cached = cache.find(name);
        if (cached != cache.end()) {
            scene.Textures[i] = cached->second;
            continue;
        }
        scene.Textures[i] = LoadTexture(device, meshPath, name);
        if (scene.Textures[i] != nullptr)
            cache[name] = scene.Textures[i];
    }
    ReleaseAndClear(materialBuffer);
    if (currentWallpaperPath != meshPath)
        lstrcpynW(currentWallpaperPath, meshPath, 128);
    AdoptSceneDescriptor(meshPath, parts.descriptor, parts.tour);
    return S_OK;
}

void ReleaseScene(LoadedScene& scene)
{
    delete[] scene.Materials;
    scene.Materials = nullptr;
    std::vector<IDirect3DBaseTexture9*> released;
    for (DWORD i = 0; scene.Textures != nullptr && i < scene.SubsetCount; ++i) {
        IDirect3DBaseTexture9* texture = scene.Textures[i];
        if (texture == nullptr || std::find(released.begin(), released.end(), texture) != released.end())
            continue;
        texture->Release();
        released.push_back(texture);
    }
    delete[] scene.Textures;
    scene.Textures = nullptr;
    scene.SubsetCount = 0;

    ReleaseAndClear(scene.Mesh);
}

void ReleaseGraphics(WallpaperParts& parts, bool withMouse)
{
    if (withMouse)
        ReleaseMouse(parts.input);
    if (parts.render.fade.FadeActive)
        ReleaseWallpaperFade(parts.render.fade);
    ReleaseScene(parts.render.scene);
    ReleaseDevice(parts.render.graphics);
}
