// Device-side state of the renderer, the orbit camera and the camera tour.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <map>
#include <vector>

#include "render/display_monitors.h"
#include "render/scene_state.h"

// The camera of a frame as the device takes it.
struct CameraTransforms {
    D3DXMATRIX View;
    D3DXMATRIX Projection;
    D3DXMATRIX World;
};

// One place the scene is drawn: a monitor's part of the back buffer, with a
// projection of its own shape.
struct MonitorView {
    RECT Area;            // in back-buffer pixels
    float AspectRatio;    // of the area: what is round stays round
    float FieldOfView;    // vertical, in radians
};

struct GraphicsState {
    IDirect3D9* Direct3D = nullptr;
    IDirect3DDevice9* Device = nullptr;
    UINT DisplayWidth = 0;
    UINT DisplayHeight = 0;
    float AspectRatio = 1.0f;
    UINT BackBufferWidth = 0;
    UINT BackBufferHeight = 0;
    // The window whose client area the back buffer covers, where the views
    // follow the monitors; none when one view fills the buffer (full screen,
    // or the root desktop window, which shows the whole buffer on the primary).
    HWND ViewWindow = nullptr;
    std::vector<MonitorView> Views;
    // The monitors as they were when the views were last laid out, in
    // screen coordinates: where the cursor turns the camera.
    std::vector<DisplayMonitor> Monitors;
    // The monitors or their layout changed: the next frame lays the views out anew.
    bool ViewsStale = true;
    // Counts the layouts of the views: a new one is a new picture.
    unsigned ViewsLaidOut = 0;
    // Where the captions and the frame-rate text go (the primary monitor's
    // part of the buffer, in its pixels) and that monitor's dots per inch,
    // which the overlays' fonts are made for.
    RECT OverlayArea = {0, 0, 0, 0};
    UINT OverlayDpi = 96;
    ID3DXFont* FpsFont = nullptr;
    ID3DXFont* CaptionFont = nullptr;
    // The one sprite both fonts draw their text with.
    ID3DXSprite* TextSprite = nullptr;
    D3DLIGHT9 SceneLight = {};
    // What the last camera step made of the camera, drawn by every frame
    // until the next step.
    CameraTransforms Transforms = {};
    bool InScene = false;
    // The last Present found the device lost (another program took the
    // display, a remote session, a driver reset).
    bool DeviceLost = false;
};

// The old wallpaper picture on a quad that shrinks and turns away while the
// live scene takes over the desktop.
struct WallpaperFade {
    bool FadeActive = false;
    float FadeScale = 0.9f;
    D3DCOLOR FadeColour = 0xFFFFFFFF;
    IDirect3DTexture9* FadeTexture = nullptr;
    IDirect3DVertexBuffer9* FadeVertexBuffer = nullptr;
    IDirect3DIndexBuffer9* FadeIndexBuffer = nullptr;
};

struct OrbitCamera {
    float Radius = 17.0f;
    float Azimuth = 0.0f;
    float Elevation = 0.34f;
    D3DXVECTOR3 Position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    float CursorOffsetA = 0.0f;
    float CursorOffsetB = 0.0f;
    float BorderSpeedLeft = 0.0f;
    float BorderSpeedRight = 0.0f;
    float BorderSpeedUp = 0.0f;
    float BorderSpeedDown = 0.0f;
    float EyesYaw = 0.0f;
    float EyesPitch = 0.0f;
    bool EyesRotateActive = false;
    bool MiddleHeld = false;
};

struct CameraTour {
    bool TourMoving = false;
    bool StepRequest = false;
    DWORD TourStopIndex = 0;
    DWORD TourReferenceTime = 0;
    D3DXVECTOR3 MoveFrom = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 MoveTo = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    float MoveProgress = 0.0f;
    DWORD CaptionShownAt = 0;
    bool CaptionVisible = false;
    DWORD MoveDuration = 30000;
    DWORD CaptionDuration = 23000;
    // Complete frames to render after the current one, before any message
    // is handled (the end of the first-start round).
    DWORD ExtraFramesDue = 0;
    // The next frame puts the camera at the wallpaper's first stop.
    bool FirstStopDue = false;
    std::map<int, CameraStop> BuiltInStops;
    RECT CaptionRect = {0, 0, 0, 0};
    wchar_t FpsText[128] = {};
    wchar_t CaptionText[128] = {};
    DWORD FpsFrameCount = 0;
    DWORD FpsMillisecondSum = 0;
    DWORD ShownFrameRate = 0;
};
