// What the renderer draws: the current wallpaper's descriptor and its
// objects on the device. The wallpaper packages fill both from files.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <map>
#include <string>

struct CameraStop {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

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
