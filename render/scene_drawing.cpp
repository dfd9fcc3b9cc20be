#include "render/scene_drawing.h"

#include "app/skyvane_state.h"
#include "desktop/mouse_pass.h"
#include "render/camera_tour.h"
#include "render/orbit_camera.h"
#include "render/wallpaper_fade.h"

static D3DCOLOR BackgroundColour(const SceneDescriptor& scene)
{
    return 0xFF000000u | static_cast<DWORD>(scene.BackgroundRed & 0xFF) << 16 |
           static_cast<DWORD>(scene.BackgroundGreen & 0xFF) << 8 | static_cast<DWORD>(scene.BackgroundBlue & 0xFF);
}

void DrawScene()
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    const LoadedScene& scene = g_app.scene;
    if (device == nullptr || scene.Mesh == nullptr)
        return;
    for (DWORD i = 0; i < scene.SubsetCount; ++i) {
        device->SetMaterial(&scene.Materials[i]);
        device->SetTexture(0, scene.Textures[i]);
        scene.Mesh->DrawSubset(i);
    }
}

void ComposeFrame()
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    if (device == nullptr)
        return;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BackgroundColour(g_app.descriptor), 1.0f, 0);
    device->BeginScene();
    g_app.graphics.InScene = true;
    UpdateCamera();
    DrawScene();
    if (g_app.fade.FadeActive)
        DrawWallpaperFade();
    if (g_app.settings.ShowFPS)
        DrawFpsOverlay();
    if (g_app.settings.UseCaptions && g_app.tour.CaptionVisible)
        DrawCaption();
    g_app.graphics.InScene = false;
    device->EndScene();
}

void RenderFrame()
{
    DesktopMousePass();
    IDirect3DDevice9* device = g_app.graphics.Device;
    if (device == nullptr)
        return;
    ComposeFrame();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}
