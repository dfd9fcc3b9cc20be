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
    // The one sprite the overlays' text is drawn with (fonts.cpp).
    ID3DXSprite* TextSprite = nullptr;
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
    D3DLIGHT9 SceneLight = {};
    // What the last frame step made of the camera, drawn by every frame
    // until the next step.
    CameraTransforms Transforms = {};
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
    // The caption's time was over at the last step, whose frame still showed
    // it: the next step takes it away.
    bool CaptionLastFrame = false;
    DWORD MoveDuration = 30000;
    DWORD CaptionDuration = 23000;
    // Complete frames to render after the current one, before any message
    // is handled (the end of the first-start round).
    DWORD ExtraFramesDue = 0;
    // The next frame puts the camera at the wallpaper's first stop.
    bool FirstStopDue = false;
    std::map<int, CameraStop> BuiltInStops;
    wchar_t CaptionText[128] = {};
};

// The caption's font and its place in the frame; what it says, since when
// and for how long it shows are the tour's.
struct CaptionOverlay {
    ID3DXFont* Font = nullptr;
    RECT Area = {0, 0, 0, 0};
    // Captions were asked for and their font could not be made.
    bool FontRefused = false;
};

// The frame-rate text: its font, the frames counted toward the rate it
// shows, and the text the last frame step wrote.
struct FrameRateOverlay {
    ID3DXFont* Font = nullptr;
    bool FontRefused = false;
    DWORD FrameCount = 0;
    DWORD MillisecondSum = 0;
    DWORD ShownRate = 0;
    wchar_t Text[128] = {};
};
