#include "render/scene_drawing.h"

#include "render/fps_overlay.h"
#include "render/orbit_camera.h"
#include "render/wallpaper_fade.h"

static D3DCOLOR BackgroundColour(const SceneDescriptor& scene)
{
    return 0xFF000000u | static_cast<DWORD>(scene.BackgroundRed & 0xFF) << 16 |
           static_cast<DWORD>(scene.BackgroundGreen & 0xFF) << 8 | static_cast<DWORD>(scene.BackgroundBlue & 0xFF);
}

void DrawScene(IDirect3DDevice9* device, const LoadedScene& scene)
{
    if (device == nullptr || scene.Mesh == nullptr)
        return;
    for (DWORD i = 0; i < scene.SubsetCount; ++i) {
        device->SetMaterial(&scene.Materials[i]);
        device->SetTexture(0, scene.Textures[i]);
        scene.Mesh->DrawSubset(i);
    }
}

void DrawPicture(RenderParts& parts, const FrameInput& frame)
{
    IDirect3DDevice9* device = parts.graphics.Device;
    if (device == nullptr)
        return;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BackgroundColour(parts.descriptor), 1.0f, 0);
    device->BeginScene();
    parts.graphics.InScene = true;
    ApplyCamera(parts.graphics);
    DrawScene(device, parts.scene);
    if (parts.fade.FadeActive)
        DrawWallpaperFade(parts, frame.FrameTime, FadePicture());
    if (parts.settings.ShowFPS)
        DrawFpsOverlay(parts, frame.FrameTime);
    if (parts.settings.UseCaptions && parts.tour.CaptionVisible)
        DrawCaption(parts, frame.FrameClock);
    parts.graphics.InScene = false;
    device->EndScene();
}

TourRequest ComposeFrame(RenderParts& parts, const FrameInput& frame)
{
    if (parts.graphics.Device == nullptr)
        return TourRequest();
    const TourRequest request = StepCamera(parts, frame);
    DrawPicture(parts, frame);
    return request;
}

void PresentPicture(GraphicsState& graphics)
{
    if (graphics.Device != nullptr)
        graphics.DeviceLost = graphics.Device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST;
}

TourRequest RenderFrame(RenderParts& parts, const FrameInput& frame)
{
    if (parts.graphics.Device == nullptr)
        return TourRequest();
    const TourRequest request = ComposeFrame(parts, frame);
    PresentPicture(parts.graphics);
    return request;
}
