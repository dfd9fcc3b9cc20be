#include "packages/scene_loading.h"

#include <shlwapi.h>

#include "app/skyvane_state.h"
#include "input/mouse.h"

template <typename T> static void ReleaseAndClear(T*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

HRESULT LoadScene(const wchar_t* meshPath)
{
    if (g_app.graphics.Device == nullptr || !PathFileExistsW(meshPath))
        return E_FAIL;
    lstrcpynW(g_app.CurrentWallpaperPath, meshPath, 128);
    return S_OK;
}

void ReleaseGraphics(bool withMouse)
{
    GraphicsState& graphics = g_app.graphics;
    ReleaseAndClear(graphics.FpsFont);
    ReleaseAndClear(graphics.CaptionFont);
    ReleaseAndClear(graphics.Device);
    ReleaseAndClear(graphics.Direct3D);
    if (withMouse)
        ReleaseMouse();
}
