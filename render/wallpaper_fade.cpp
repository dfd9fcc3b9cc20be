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

bool StartFade(WallpaperFade& fade, IDirect3DDevice9* device, const FadePicture& source)
{
    fade.FadeActive = true;
    wchar_t picture[128] = {};
    if (source.WallpaperPath != nullptr)
        lstrcpynW(picture, source.WallpaperPath, 128);
    if (PathFileExistsW(picture)) {
        // At the picture's own size where the device allows it: stretched to
        // a power of two, a screen-sized picture took D3DX several times as
        // long, and the fade's first frame is the wallpaper's first frame.
        if (FAILED(D3DXCreateTextureFromFileExW(device, picture, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1,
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
