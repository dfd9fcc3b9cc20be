#include "render/wallpaper_fade.h"

#include <shlwapi.h>

#include "render/release.h"

namespace {

const float FadeStartScale = 0.9f;
const float FadeGrowthPerMs = 0.0023f;
const float FadeEndScale = 5.0f;
const DWORD FadeVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct FadeVertex {
    float X, Y, Z;
    float NormalX, NormalY, NormalZ;
    D3DCOLOR Colour;
    float U, V;
};
static_assert(sizeof(FadeVertex) == 36, "the quad's vertex format is 36 bytes");

const D3DXVECTOR3 QuadCorners[4] = {
    D3DXVECTOR3(0.0f, 0.5f, -0.5f),
    D3DXVECTOR3(0.0f, 0.5f, 0.5f),
    D3DXVECTOR3(0.0f, -0.5f, 0.5f),
    D3DXVECTOR3(0.0f, -0.5f, -0.5f),
};
const float QuadU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
const float QuadV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
const WORD QuadIndices[6] = {0, 1, 3, 1, 2, 3};

// A texture may have the picture's own size: the device takes sizes that
// are not powers of two, at least for one level without wrapping.
bool TakesPictureSize(IDirect3DDevice9* device)
{
    D3DCAPS9 caps = {};
    if (FAILED(device->GetDeviceCaps(&caps)))
        return false;
    return !(caps.TextureCaps & D3DPTEXTURECAPS_POW2) || (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
}

// Copies a 24- or 32-bit bitmap's rows, top first, into the locked level.
void CopyBitmapRows(const DIBSECTION& dib, const D3DLOCKED_RECT& locked)
{
    const LONG width = dib.dsBm.bmWidth;
    const LONG height = dib.dsBm.bmHeight;
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    const int bytesPerPixel = dib.dsBm.bmBitsPixel / 8;
    const BYTE* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
    for (LONG y = 0; y < height; ++y) {
        const BYTE* from = bits + static_cast<size_t>(bottomUp ? height - 1 - y : y) * dib.dsBm.bmWidthBytes;
        DWORD* to = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
        for (LONG x = 0; x < width; ++x, from += bytesPerPixel)
            to[x] = 0xFF000000u | static_cast<DWORD>(from[2]) << 16 | static_cast<DWORD>(from[1]) << 8 | from[0];
    }
}

// The file's own header names an uncompressed 24- or 32-bit BMP stored
// bottom up, the usual kind (Wine's loader gives the rows of one stored top
// down as black).
bool PlainBitmapFile(const wchar_t* picture)
{
    HANDLE file = CreateFileW(picture, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The two headers follow each other unpadded in the file.
    BYTE bytes[sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)] = {};
    DWORD read = 0;
    const bool complete = ReadFile(file, bytes, sizeof(bytes), &read, nullptr) && read == sizeof(bytes);
    CloseHandle(file);
    BITMAPFILEHEADER header = {};
    BITMAPINFOHEADER info = {};
    memcpy(&header, bytes, sizeof(header));
    memcpy(&info, bytes + sizeof(header), sizeof(info));
    return complete && header.bfType == 0x4D42 && info.biSize >= sizeof(BITMAPINFOHEADER) && info.biHeight > 0 &&
           info.biCompression == BI_RGB && (info.biBitCount == 24 || info.biBitCount == 32);
}

// A plain BMP, as the program's own snapshot is, read by the system's
// loader and copied in: D3DX took six times as long for the same
// screen-sized picture, and the fade's first frame is the wallpaper's
// first frame. Null for any other picture, which D3DX then reads.
IDirect3DTexture9* TextureFromBitmap(IDirect3DDevice9* device, const wchar_t* picture)
{
    if (!TakesPictureSize(device) || !PlainBitmapFile(picture))
        return nullptr;
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, picture, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        return nullptr;
    IDirect3DTexture9* texture = nullptr;
    DIBSECTION dib = {};
    const bool plain = GetObjectW(bitmap, sizeof(dib), &dib) == sizeof(dib) && dib.dsBm.bmBits != nullptr &&
                       dib.dsBmih.biCompression == BI_RGB &&
                       (dib.dsBm.bmBitsPixel == 24 || dib.dsBm.bmBitsPixel == 32);
    if (plain && SUCCEEDED(device->CreateTexture(static_cast<UINT>(dib.dsBm.bmWidth),
                                                 static_cast<UINT>(dib.dsBm.bmHeight), 1, 0, D3DFMT_X8R8G8B8,
                                                 D3DPOOL_MANAGED, &texture, nullptr))) {
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
            CopyBitmapRows(dib, locked);
            texture->UnlockRect(0);
        } else {
            ReleaseAndClear(texture);
        }
    }
    DeleteObject(bitmap);
    return texture;
}

bool StartFade(WallpaperFade& fade, IDirect3DDevice9* device, const FadePicture& source)
{
    fade.FadeActive = true;
    // The picture's whole path: a cut one names another file, or none.
    const wchar_t* picture = source.WallpaperPath != nullptr ? source.WallpaperPath : L"";
    if (picture[0] != L'\0' && PathFileExistsW(picture)) {
        // At the picture's own size where the device allows it: stretched to
        // a power of two, a screen-sized picture took D3DX several times as
        // long, and the fade's first frame is the wallpaper's first frame.
        fade.FadeTexture = TextureFromBitmap(device, picture);
        if (fade.FadeTexture == nullptr &&
            FAILED(D3DXCreateTextureFromFileExW(device, picture, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1,
                                                0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                nullptr, nullptr, &fade.FadeTexture)))
            fade.FadeTexture = nullptr;
        fade.FadeColour = 0xFFFFFFFF;
    } else {
        fade.FadeColour = FadeColourFor(source.DesktopColour);
    }
    // The quad is four vertices rewritten every frame. In system memory they
    // cost nothing after the fade; a default-pool buffer makes Wine's Direct3D
    // set aside a 64 MB block for mapped buffers that it keeps until the
    // device goes, so the wallpaper would run with it all the time.
    if (FAILED(device->CreateVertexBuffer(4 * sizeof(FadeVertex), 0, FadeVertexFormat, D3DPOOL_SYSTEMMEM,
                                          &fade.FadeVertexBuffer, nullptr)) ||
        FAILED(device->CreateIndexBuffer(6 * sizeof(WORD), 0, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM, &fade.FadeIndexBuffer,
                                         nullptr))) {
        ReleaseWallpaperFade(fade);
        return false;
    }
    fade.FadeScale = FadeStartScale;
    return true;
}

bool FillQuadBuffers(const WallpaperFade& fade, const OrbitCamera& camera, float aspectRatio)
{
    D3DXVECTOR3 corners[4];
    FadeQuadCorners(camera, aspectRatio, fade.FadeScale, corners);
    // The quad faces the camera, where the scene light comes from.
    FadeVertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {corners[i].x, corners[i].y, corners[i].z, camera.Position.x, camera.Position.y,
                       camera.Position.z, fade.FadeColour, QuadU[i], QuadV[i]};

    void* target = nullptr;
    if (FAILED(fade.FadeVertexBuffer->Lock(0, sizeof(vertices), &target, 0)))
        return false;
    memcpy(target, vertices, sizeof(vertices));
    fade.FadeVertexBuffer->Unlock();
    if (FAILED(fade.FadeIndexBuffer->Lock(0, sizeof(QuadIndices), &target, 0)))
        return false;
    memcpy(target, QuadIndices, sizeof(QuadIndices));
    fade.FadeIndexBuffer->Unlock();
    return true;
}

void DrawQuad(const WallpaperFade& fade, IDirect3DDevice9* device)
{
    device->SetStreamSource(0, fade.FadeVertexBuffer, 0, sizeof(FadeVertex));
    device->SetFVF(FadeVertexFormat);
    device->SetIndices(fade.FadeIndexBuffer);
    device->SetTexture(0, fade.FadeTexture);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
}

}  // namespace

D3DCOLOR FadeColourFor(COLORREF desktopColour)
{
    const DWORD red = GetRValue(desktopColour) >> 3;
    const DWORD green = GetGValue(desktopColour) >> 3;
    const DWORD blue = GetBValue(desktopColour) >> 3;
    return 0xF7000000u | red << 16 | green << 8 | blue;
}

float NextFadeScale(float fadeScale, DWORD frameTime)
{
    return fadeScale + static_cast<float>(frameTime) * FadeGrowthPerMs;
}

void FadeQuadCorners(const OrbitCamera& camera, float aspectRatio, float fadeScale, D3DXVECTOR3 corners[4])
{
    D3DXMATRIX rotation, scaling, shrink, transform;
    D3DXMatrixRotationYawPitchRoll(&rotation, -camera.Azimuth, -fadeScale / 2.3f,
                                   -fadeScale / 2.4f + camera.Elevation);
    D3DXMatrixScaling(&scaling, camera.Radius, camera.Radius, camera.Radius * aspectRatio);
    D3DXMatrixMultiply(&transform, &scaling, &rotation);
    D3DXMatrixScaling(&shrink, 1.0f, 1.0f / fadeScale, 1.0f / fadeScale);
    D3DXMatrixMultiply(&transform, &shrink, &transform);
    for (int i = 0; i < 4; ++i) {
        D3DXVec3TransformCoord(&corners[i], &QuadCorners[i], &transform);
        corners[i] += (camera.Position - corners[i]) * 0.5f;
    }
}

void StartWallpaperFade(WallpaperFade& fade, IDirect3DDevice9* device, const FadePicture& picture, DWORD frameTime)
{
    if (device == nullptr || fade.FadeActive || !StartFade(fade, device, picture))
        return;
    fade.FadeScale = NextFadeScale(fade.FadeScale, frameTime);
}

void StepWallpaperFade(WallpaperFade& fade, DWORD frameTime)
{
    if (!fade.FadeActive)
        return;
    if (fade.FadeScale > FadeEndScale)
        ReleaseWallpaperFade(fade);
    else
        fade.FadeScale = NextFadeScale(fade.FadeScale, frameTime);
}

void DrawWallpaperFade(const RenderParts& parts)
{
    IDirect3DDevice9* device = parts.graphics.Device;
    const WallpaperFade& fade = parts.fade;
    if (device == nullptr || !fade.FadeActive || !FillQuadBuffers(fade, parts.camera, parts.graphics.AspectRatio))
        return;
    DrawQuad(fade, device);
}

void ReleaseWallpaperFade(WallpaperFade& fade)
{
    ReleaseAndClear(fade.FadeTexture);
    ReleaseAndClear(fade.FadeIndexBuffer);
    ReleaseAndClear(fade.FadeVertexBuffer);
    fade.FadeActive = false;
}
