// The current wallpaper: its descriptor, what of it is on the device, and
// the state of switching between wallpapers.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <map>
#include <string>
#include "render/render_state.h"

struct SceneDescriptor {
    std::map<int, CameraStop> CameraStops;
    std::map<int, std::wstring> Captions;
    int LastStopIndex = 0;
    int BackgroundRed = 210;
    int BackgroundGreen = 210;
    int BackgroundBlue = 210;
    float AngleHigher = 1.33f;
    float AngleLower = 0.1f;
    float RadiusMax = 100.0f;
    float RadiusMin = 0.1f;
};

struct LoadedScene {
    ID3DXMesh* Mesh = nullptr;
    DWORD SubsetCount = 0;
    D3DMATERIAL9* Materials = nullptr;
    IDirect3DBaseTexture9** Textures = nullptr;
};

struct SwitchState {
    bool ReloadInProgress = false;
    DWORD LastAutoChange = 0;
};
