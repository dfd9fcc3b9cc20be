/*
 * Fills the settings page's preview box with a child window, puts a Direct3D 9 device on it, and
 * draws the model loaded from the scene folder under the install folder. StartPreview builds the
 * window, then the device, then the scene. PreviewStep then runs once per turn of the caller's
 * loop, and EndPreview runs last whatever StartPreview returned. Everything lives in
 * g_saver.preview: the window procedure writes the mouse fields, and each frame reads them through
 * FrameAngles to choose between following the drag and spinning with the clock.
 */
#include "screensaver/preview_renderer.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <new>
#include <string>

#include "screensaver/driftglass_state.h"
#include "screensaver/preview_rules.h"

static const wchar_t PreviewWindowClass[] = L"ScrClass";
static const wchar_t PreviewWindowTitle[] = L"SaverPreview";
static const wchar_t SceneFolder[] = L"ScrSsc";
static const wchar_t SceneFile[] = L"SKVScrSScene.skv";
static const D3DCOLOR PreviewBackground = 0xFF222222;

// Releases only a set pointer and always nulls it, so releasing again, or releasing something
// never made, does nothing.
template <typename T> static void ReleaseAndClear(T*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

// Moves count only while the left button is down; the first such move starts the drag, and each
// one after it replaces the cursor's place.
static void OnPreviewMouseMove(HWND window, LPARAM lParam)
{
    PreviewState& preview = g_saver.preview;
    if (!preview.LeftDown)
        return;
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a place left of or above the client area
    // stays negative.
    preview.DragX = GET_X_LPARAM(lParam);
    preview.DragY = GET_Y_LPARAM(lParam);
    preview.DragActive = true;
    // The mouse is not captured: leaving the box is what ends a drag.
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window;
    TrackMouseEvent(&track);
}

// Leaving ends the drag and levels the model: the next frame spins with the clock at zero roll.
static void OnPreviewMouseLeave()
{
    PreviewState& preview = g_saver.preview;
    preview.Roll = 0.0f;
    preview.LeftDown = false;
    preview.DragActive = false;
    preview.DragX = 0;
    preview.DragY = 0;
}

// Every message still reaches DefWindowProcW after the state change. WM_DESTROY also comes when
// the parent box takes the child along, and its quit message is what ends PreviewStep's loop.
static LRESULT CALLBACK PreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: g_saver.preview.LeftDown = true; break;
    case WM_LBUTTONUP: g_saver.preview.LeftDown = false; break;
    case WM_MOUSEMOVE: OnPreviewMouseMove(window, lParam); break;
    case WM_MOUSELEAVE: OnPreviewMouseLeave(); break;
    case WM_DESTROY: PostQuitMessage(0); break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// GetClientRect always gives left and top as zero, so these tests are width and height above zero.
bool UsablePreviewBox(HWND parent)
{
    if (parent == nullptr || !IsWindow(parent))
        return false;
    RECT box = {};
    return GetClientRect(parent, &box) && box.right > box.left && box.bottom > box.top;
}

// The child covers the parent's whole client area from its corner, and the back buffer is later
// made the same size.
static bool CreatePreviewWindow(HWND parent)
{
    // No window, and no aspect ratio, for a box without room.
    if (!UsablePreviewBox(parent))
        return false;
    PreviewState& preview = g_saver.preview;
    WNDCLASSW windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = PreviewWindowProc;
    windowClass.hInstance = g_saver.Instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = PreviewWindowClass;
    RegisterClassW(&windowClass);
    RECT box = {};
    GetClientRect(parent, &box);
    preview.Parent = parent;
    preview.Width = box.right - box.left;
    preview.Height = box.bottom - box.top;
    // Height is above zero here because the box passed UsablePreviewBox. A 152 by 112 box gives
    // about 1.357.
    preview.AspectRatio = static_cast<float>(preview.Width) / static_cast<float>(preview.Height);
    preview.Window = CreateWindowExW(0, PreviewWindowClass, PreviewWindowTitle, WS_CHILD | WS_VISIBLE, 0, 0,
                                     preview.Width, preview.Height, parent, nullptr, g_saver.Instance, nullptr);
    return preview.Window != nullptr;
}

// The back buffer matches the box and the desktop's current format, and the depth buffer is
// 16-bit. Hardware vertex processing is tried first, then software. On success, counterclockwise
// faces are culled and the ambient light is full white.
static HRESULT CreatePreviewDevice()
{
    PreviewState& preview = g_saver.preview;
    preview.Direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (preview.Direct3D == nullptr)
        return E_FAIL;
    D3DDISPLAYMODE mode = {};
    preview.Direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    D3DPRESENT_PARAMETERS present = {};
    present.BackBufferWidth = static_cast<UINT>(preview.Width);
    present.BackBufferHeight = static_cast<UINT>(preview.Height);
    present.BackBufferFormat = mode.Format;
    present.BackBufferCount = 2;
    present.MultiSampleType = D3DMULTISAMPLE_NONE;
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = preview.Window;
    present.Windowed = TRUE;
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D16;
    const DWORD vertexProcessingModes[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    for (DWORD vertexProcessing : vertexProcessingModes) {
        // A failed attempt may have written into the parameters.
        D3DPRESENT_PARAMETERS attempt = present;
        if (SUCCEEDED(preview.Direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, preview.Window,
                                                     vertexProcessing, &attempt, &preview.Device))) {
            preview.Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
            preview.Device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
            return S_OK;
        }
        // A failed attempt leaves no device, so EndPreview releases only a device that was made.
        // The Direct3D object stays for EndPreview to release.
        preview.Device = nullptr;
    }
    return E_FAIL;
}

// A file of the scene folder, by its whole path.
static std::wstring ScenePath(const wchar_t* name)
{
    // For a name n this gives InstallFolder, then ScrSsc, then n, joined by backslashes.
    return g_saver.InstallFolder + L"\\" + SceneFolder + L"\\" + name;
}

// A texture of the scene folder, or null when the material names none or
// it cannot be loaded: that subset is drawn untextured.
static IDirect3DTexture9* LoadPreviewTexture(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    // The name is converted with the system's ANSI code page. The count includes the terminator,
    // so 1 means an empty name and 0 means the conversion failed.
    const int size = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    if (size <= 1)
        return nullptr;
    std::wstring wideName(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, &wideName[0], size) == 0)
        return nullptr;
    // The counted terminator is dropped so that it does not end up inside the joined path.
    wideName.resize(static_cast<size_t>(size) - 1);
    const std::wstring path = ScenePath(wideName.c_str());
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileW(g_saver.preview.Device, path.c_str(), &texture)))
        return nullptr;
    return texture;
}

// The mesh goes into system memory. With no material buffer the result is still S_OK,
// MaterialCount stays 0, and no subset is ever drawn. MaterialCount is set only once both arrays
// exist, so EndPreview never walks a missing array. The texture array starts as all nulls, so an
// early stop leaves nothing for it to release.
static HRESULT LoadPreviewScene()
{
    PreviewState& preview = g_saver.preview;
    const std::wstring path = ScenePath(SceneFile);
    ID3DXBuffer* materialBuffer = nullptr;
    DWORD materialCount = 0;
    if (FAILED(D3DXLoadMeshFromXW(path.c_str(), D3DXMESH_SYSTEMMEM, preview.Device, nullptr, &materialBuffer, nullptr,
                                  &materialCount, &preview.Mesh)))
        return E_FAIL;
    if (materialBuffer == nullptr)
        return S_OK;
    const D3DXMATERIAL* loaded = static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer());
    // Out of memory, the scene cannot be loaded; EndPreview gives back what was made.
    preview.Materials = new (std::nothrow) D3DMATERIAL9[materialCount];
    preview.Textures = new (std::nothrow) IDirect3DTexture9*[materialCount]();
    if (preview.Materials == nullptr || preview.Textures == nullptr) {
        materialBuffer->Release();
        return E_OUTOFMEMORY;
    }
    preview.MaterialCount = materialCount;
    for (DWORD i = 0; i < materialCount; ++i) {
        preview.Materials[i] = loaded[i].MatD3D;
        // With the white ambient render state, a material whose ambient equals its diffuse shows
        // in its diffuse colour without any light.
        preview.Materials[i].Ambient = preview.Materials[i].Diffuse;
        preview.Textures[i] = LoadPreviewTexture(loaded[i].pTextureFilename);
    }
    materialBuffer->Release();
    return S_OK;
}

// Each stage needs the one before it: the device draws into the window, and the scene's textures
// are made on the device.
bool StartPreview(HWND parent)
{
    // Without a box there is no window for a device.
    if (!CreatePreviewWindow(parent))
        return false;
    if (CreatePreviewDevice() != S_OK)
        return false;
    return LoadPreviewScene() == S_OK;
}

// The depth buffer is cleared to 1.0, the far end. The drag decides the angles only while the
// button is still down. Otherwise the yaw follows the clock and the last roll stays, so a tilt
// made by dragging is kept after release until the cursor leaves.
void ComposePreviewFrame(DWORD now)
{
    PreviewState& preview = g_saver.preview;
    IDirect3DDevice9* device = preview.Device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, PreviewBackground, 1.0f, 0);
    device->BeginScene();
    const PreviewAngles angles = FrameAngles(preview.DragActive && preview.LeftDown, preview.DragX, preview.DragY,
                                             preview.Width, now, preview.Roll);
    preview.Yaw = angles.Yaw;
    preview.Roll = angles.Roll;

    D3DXMATRIX spin, tilt, world, view, projection;
    D3DXMatrixRotationY(&spin, preview.Yaw);
    D3DXMatrixRotationZ(&tilt, preview.Roll);
    // D3DX multiplies row vectors, so the spin about Y comes first and the tilt about Z second.
    D3DXMatrixMultiply(&world, &spin, &tilt);
    // The eye sits 12.8 units along +X and 1 along +Z, looking at the origin with +Y up.
    const D3DXVECTOR3 eye(12.8f, 0.0f, 1.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &target, &up);
    // The vertical field of view is 45 degrees, with the box's own aspect ratio and the near and
    // far planes at 1 and 100.
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4.0f, preview.AspectRatio, 1.0f, 100.0f);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);

    // Subset i is drawn with material i and its texture, or with no texture where none loaded.
    for (DWORD i = 0; i < preview.MaterialCount; ++i) {
        device->SetMaterial(&preview.Materials[i]);
        device->SetTexture(0, preview.Textures[i]);
        preview.Mesh->DrawSubset(i);
    }
    device->EndScene();
}

void PresentPreviewFrame()
{
    g_saver.preview.Device->Present(nullptr, nullptr, nullptr, nullptr);
}

// The frame's start time is also the clock for the spin. A frame that takes 7 ms sleeps 13 more,
// and one that takes 25 ms does not sleep.
static void RenderPreviewFrame()
{
    PreviewState& preview = g_saver.preview;
    preview.FrameStart = timeGetTime();
    ComposePreviewFrame(preview.FrameStart);
    PresentPreviewFrame();
    preview.FrameDuration = timeGetTime() - preview.FrameStart;
    ++preview.FrameCount;
    const DWORD rest = FrameRest(preview.FrameDuration);
    if (rest > 0)
        Sleep(rest);
}

// Only one message is handled per step, and a frame is drawn only when the queue is empty, so
// waiting input always goes first.
bool PreviewStep()
{
    // The box belongs to the settings page's process. When that process dies
    // without destroying it, nothing tells the preview: it looks every step.
    if (!IsWindow(g_saver.preview.Parent))
        return false;
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    } else {
        RenderPreviewFrame();
    }
    return true;
}

// This works after any stage of StartPreview: anything never made is still null, or MaterialCount
// is 0. Textures go before the device that made them, and the device goes before the Direct3D
// object.
void EndPreview()
{
    PreviewState& preview = g_saver.preview;
    delete[] preview.Materials;
    preview.Materials = nullptr;
    if (preview.Textures != nullptr) {
        for (DWORD i = 0; i < preview.MaterialCount; ++i)
            ReleaseAndClear(preview.Textures[i]);
        delete[] preview.Textures;
        preview.Textures = nullptr;
    }
    preview.MaterialCount = 0;
    ReleaseAndClear(preview.Mesh);
    ReleaseAndClear(preview.Device);
    ReleaseAndClear(preview.Direct3D);
    // Gone already when the box took it along.
    if (preview.Window != nullptr && IsWindow(preview.Window))
        DestroyWindow(preview.Window);
    preview.Window = nullptr;
}

// EndPreview runs even when the start failed partway.
void RunPreview(HWND parent)
{
    if (StartPreview(parent)) {
        while (PreviewStep()) {
        }
    }
    EndPreview();
}
