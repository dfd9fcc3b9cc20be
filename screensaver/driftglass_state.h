#pragma once
#include <string>
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

// The full-screen run: the hidden window Skyvane tells to quit.
struct HandOffState {
    HWND Window;
};

// The preview box: its window, device, built-in scene and the model's turn.
struct PreviewState {
    HWND Parent;
    HWND Window;
    LONG Width;
    LONG Height;
    float AspectRatio;

    IDirect3D9* Direct3D;
    IDirect3DDevice9* Device;
    ID3DXMesh* Mesh;
    DWORD MaterialCount;
    D3DMATERIAL9* Materials;
    IDirect3DTexture9** Textures;

    float Yaw;
    float Roll;
    bool LeftDown;
    bool DragActive;
    LONG DragX;
    LONG DragY;

    DWORD FrameStart;
    DWORD FrameDuration;
    DWORD FrameCount;
};

struct DriftglassState {
    HINSTANCE Instance;
    // The "Path" value: Skyvane's install folder, whole.
    std::wstring InstallFolder;
    HandOffState handOff;
    PreviewState preview;
};

extern DriftglassState g_saver;
