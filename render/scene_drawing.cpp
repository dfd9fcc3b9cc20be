#include "render/scene_drawing.h"

#include "render/captions.h"
#include "render/fps_overlay.h"
#include "render/monitor_views.h"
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

static void SetView(IDirect3DDevice9* device, const MonitorView& view)
{
    const D3DVIEWPORT9 viewport = {static_cast<DWORD>(view.Area.left), static_cast<DWORD>(view.Area.top),
                                   static_cast<DWORD>(view.Area.right - view.Area.left),
                                   static_cast<DWORD>(view.Area.bottom - view.Area.top), 0.0f, 1.0f};
    device->SetViewport(&viewport);
    const D3DXMATRIX projection = ViewProjection(view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

// The whole back buffer again, for the overlays, which are placed in its pixels.
static void SetWholeBuffer(IDirect3DDevice9* device, const GraphicsState& graphics)
{
    const D3DVIEWPORT9 viewport = {0, 0, graphics.BackBufferWidth, graphics.BackBufferHeight, 0.0f, 1.0f};
    device->SetViewport(&viewport);
}

// The light and the camera of the last frame step.
static void ApplyCamera(IDirect3DDevice9* device, const GraphicsState& graphics)
{
    device->SetLight(0, &graphics.SceneLight);
    device->SetTransform(D3DTS_VIEW, &graphics.Transforms.View);
    device->SetTransform(D3DTS_PROJECTION, &graphics.Transforms.Projection);
    device->SetTransform(D3DTS_WORLD, &graphics.Transforms.World);
}

void DrawPicture(const RenderParts& parts)
{
    IDirect3DDevice9* device = parts.graphics.Device;
    if (device == nullptr)
        return;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BackgroundColour(parts.descriptor), 1.0f, 0);
    device->BeginScene();
    ApplyCamera(device, parts.graphics);
    // The camera moved once this frame; every monitor sees it through a
    // projection of its own shape. The fade of the old wallpaper belongs to
    // the first view, the primary's. Without views the device's own
    // viewport and the camera's projection stand.
    const std::vector<MonitorView>& views = parts.graphics.Views;
    const size_t drawings = views.empty() ? 1 : views.size();
    for (size_t i = 0; i < drawings; ++i) {
        if (!views.empty())
            SetView(device, views[i]);
        DrawScene(device, parts.scene);
        if (i == 0)
            DrawWallpaperFade(parts);
    }
    if (views.size() > 1)
        SetWholeBuffer(device, parts.graphics);
    DrawFpsOverlay(parts);
    DrawCaption(parts);
    device->EndScene();
}

void PresentPicture(GraphicsState& graphics)
{
    if (graphics.Device != nullptr)
        graphics.DeviceLost = graphics.Device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST;
}
