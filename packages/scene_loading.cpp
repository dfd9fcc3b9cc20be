/*
 * Loads a wallpaper's mesh file, its materials and its textures onto the Direct3D device, and
 * gives them back again. LoadScene wraps LoadSceneFromFile. That function reads the mesh through
 * LoadMeshFile, which hands a plain .x file straight to D3DX and expands a compressed one first.
 * It then copies each material and loads each named texture once, through a cache keyed by name.
 * Finally it records the current path and adopts the descriptor. If memory runs out on the way,
 * LoadScene tears down whatever was built with ReleaseScene, which releases a texture shared by
 * several subsets only once.
 */
#include "packages/scene_loading.h"

#include <shlwapi.h>

#include <algorithm>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "packages/compressed_mesh.h"
#include "packages/scene_descriptor.h"
#include "render/camera_tour.h"
#include "render/graphics_device.h"
#include "render/release.h"
#include "render/wallpaper_fade.h"
#include "settings/settings_store.h"

namespace {

// Texture names as the materials store them, byte for byte: materials that
// name the same file share one texture, which holds one reference for all.
typedef std::map<std::string, IDirect3DBaseTexture9*> TextureCache;

// Returns the texture as its base interface with exactly one reference for the caller:
// QueryInterface adds one and the Release below drops the one from creation. Null when the file
// cannot be made into a texture.
IDirect3DBaseTexture9* LoadTexture(IDirect3DDevice9* device, const wchar_t* meshPath, const char* name)
{
    const std::wstring path = PackageFilePath(meshPath, name);
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileW(device, path.c_str(), &texture)))
        return nullptr;
    IDirect3DBaseTexture9* base = nullptr;
    // On failure the created texture is still released below, so nothing is left held.
    if (FAILED(texture->QueryInterface(IID_IDirect3DBaseTexture9, reinterpret_cast<void**>(&base))))
        base = nullptr;
    texture->Release();
    return base;
}

// Up to `limit` bytes from the start of the file; nothing at all from a
// file longer than `longest`, which is not read.
std::string ReadFileStart(const wchar_t* path, DWORD limit, uint64_t longest)
{
    std::string content;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return content;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || static_cast<uint64_t>(size.QuadPart) > longest) {
        CloseHandle(file);
        return content;
    }
    // Clamps to the smaller of file size and limit: a 40-byte file with limit 16 gives 16 bytes, a
    // 10-byte one gives 10.
    content.resize(static_cast<size_t>(size.QuadPart < limit ? size.QuadPart : limit));
    DWORD read = 0;
    // An empty file skips ReadFile; a failed read leaves an empty result rather than a zero-filled
    // one.
    if (!content.empty() && !ReadFile(file, &content[0], static_cast<DWORD>(content.size()), &read, nullptr))
        read = 0;
    content.resize(read);
    CloseHandle(file);
    return content;
}

// A compressed mesh is expanded by our own checked code and handed to D3DX
// in its plain form; a damaged one is refused before D3DX sees it.
HRESULT LoadMeshFile(const wchar_t* meshPath, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** materials,
                     DWORD* count, ID3DXMesh** mesh)
{
    // The first 16 bytes decide the form; UINT64_MAX puts no size bound on this peek.
    if (!IsCompressedMeshHeader(ReadFileStart(meshPath, 16, UINT64_MAX)))
        return D3DXLoadMeshFromXW(meshPath, options, device, nullptr, materials, nullptr, count, mesh);
    std::string expanded;
    // A file longer than LargestMeshFile reads as an empty string and is passed to
    // ExpandCompressedMesh as such.
    if (!ExpandCompressedMesh(ReadFileStart(meshPath, LargestMeshFile, LargestMeshFile), expanded))
        return E_FAIL;
    return D3DXLoadMeshFromXInMemory(expanded.data(), static_cast<DWORD>(expanded.size()), options, device, nullptr,
                                     materials, nullptr, count, mesh);
}

// materialBuffer is the caller's, so that LoadScene can release it when an exception leaves this
// function midway. E_FAIL for a missing file (after its notice), no device, or a failed load.
HRESULT LoadSceneFromFile(RenderParts& parts, std::wstring& currentWallpaperPath, const wchar_t* meshPath,
                          ID3DXBuffer*& materialBuffer)
{
    if (!PathFileExistsW(meshPath)) {
        ShowMissingWallpaperNotice();
        return E_FAIL;
    }
    IDirect3DDevice9* device = parts.graphics.Device;
    LoadedScene& scene = parts.scene;
    DWORD materialCount = 0;
    ID3DXMesh* mesh = nullptr;
    if (device == nullptr || FAILED(LoadMeshFile(meshPath, D3DXMESH_SYSTEMMEM, device, &materialBuffer, &materialCount, &mesh)))
        return E_FAIL;
    // Past 65535 vertices, 16-bit indices wrap round and the model comes
    // apart: such a mesh is loaded again with 32-bit ones.
    if (mesh->GetNumVertices() > 0xFFFF && (mesh->GetOptions() & D3DXMESH_32BIT) == 0) {
        // Both are released before the second load, which fills the same two pointers again.
        ReleaseAndClear(mesh);
        ReleaseAndClear(materialBuffer);
        if (FAILED(LoadMeshFile(meshPath, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, device, &materialBuffer, &materialCount,
                                &mesh)))
            return E_FAIL;
    }

    const D3DXMATERIAL* materials =
        materialBuffer != nullptr ? static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer()) : nullptr;
    // Without a material buffer the mesh gets zero subsets; the arrays below are still allocated
    // (zero-length), so ReleaseScene's delete[] treats every scene alike.
    if (materials == nullptr)
        materialCount = 0;
    // The mesh is stored before the allocations that can throw, so LoadScene's ReleaseScene gets
    // it back too.
    scene.Mesh = mesh;
    scene.SubsetCount = materialCount;
    scene.Materials = new D3DMATERIAL9[materialCount]();
    // Value-initialised: a subset without a texture, or whose texture failed, keeps null.
    scene.Textures = new IDirect3DBaseTexture9*[materialCount]();
    TextureCache cache;
    for (DWORD i = 0; i < materialCount; ++i) {
        scene.Materials[i] = materials[i].MatD3D;
        scene.Materials[i].Ambient = scene.Materials[i].Diffuse;
        const char* name = materials[i].pTextureFilename;
        if (name == nullptr)
            continue;
        // A hit stores the same pointer with no added reference. A failed load is not cached, so a
        // later subset naming the same file tries again.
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
    // Compares buffers: when the caller passes the current path's own storage, the assignment is
    // skipped.
    if (currentWallpaperPath.c_str() != meshPath)
        currentWallpaperPath = meshPath;
    // The result is ignored; without a descriptor file the defaults are adopted.
    AdoptSceneDescriptor(meshPath, parts.descriptor, parts.tour);
    if (TakeNewWallpaperMark(meshPath))
        StartAtFirstStop(parts.tour);
    return S_OK;
}

}  // namespace

void ShowMissingWallpaperNotice()
{
    MessageBoxW(nullptr, L"Can't find wallpaper file", L"Notification", MB_ICONERROR);
}

void ShowUnloadableWallpaperNotice()
{
    MessageBoxW(nullptr, L"Can't load scene", L"Notification", MB_ICONERROR);
}

HRESULT LoadScene(RenderParts& parts, std::wstring& currentWallpaperPath, const wchar_t* meshPath)
{
    ID3DXBuffer* materialBuffer = nullptr;
    try {
        return LoadSceneFromFile(parts, currentWallpaperPath, meshPath, materialBuffer);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Out of memory on the way: a scene that cannot be loaded, and nothing
    // of it left half made.
    ReleaseAndClear(materialBuffer);
    // Reached only after an exception; ReleaseScene copes with null arrays and a null mesh.
    ReleaseScene(parts.scene);
    return E_OUTOFMEMORY;
}

void ReleaseScene(LoadedScene& scene)
{
    delete[] scene.Materials;
    scene.Materials = nullptr;
    // One texture may sit in many slots; each distinct pointer is released once, found by a linear
    // search.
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
    // With everything nulled and zeroed, a second call does nothing more.
    scene.SubsetCount = 0;

    ReleaseAndClear(scene.Mesh);
}

// Scene resources are released before ReleaseDevice, the device going last.
void ReleaseGraphics(WallpaperParts& parts, bool withMouse)
{
    if (withMouse)
        ReleaseMouse(parts.input);
    if (parts.render.fade.FadeActive)
        ReleaseWallpaperFade(parts.render.fade);
    ReleaseScene(parts.render.scene);
    ReleaseDevice(parts.render);
}
