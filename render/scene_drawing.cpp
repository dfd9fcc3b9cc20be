#include "render/scene_drawing.h"

#include "app/skyvane_state.h"

void RenderFrame()
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    if (device == nullptr)
        return;
    const SceneDescriptor& scene = g_app.descriptor;
    const D3DCOLOR background =
        D3DCOLOR_ARGB(255, scene.BackgroundRed & 0xFF, scene.BackgroundGreen & 0xFF, scene.BackgroundBlue & 0xFF);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    if (SUCCEEDED(device->BeginScene()))
        device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}
