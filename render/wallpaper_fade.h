#pragma once
#include <windows.h>
#include <d3dx9.h>

#include "render/render_parts.h"

// The quad's colour when there is no picture: the desktop colour with five
// bits a channel, slightly transparent.
D3DCOLOR FadeColourFor(COLORREF desktopColour);

// The scale after one step of `frameTime` milliseconds.
float NextFadeScale(float fadeScale, DWORD frameTime);

// Corners of the quad in world space for the camera and scale.
void FadeQuadCorners(const OrbitCamera& camera, float aspectRatio, float fadeScale, D3DXVECTOR3 corners[4]);

// The old wallpaper the fade starts from: its picture when the file exists,
// else a quad in the desktop colour.
struct FadePicture {
    const wchar_t* WallpaperPath = nullptr;
    COLORREF DesktopColour = 0;
};

// Starts the fade from `picture` when none runs. Started between frames,
// its first step of `frameTime` ms only moves the scale on.
void StartWallpaperFade(WallpaperFade& fade, IDirect3DDevice9* device, const FadePicture& picture, DWORD frameTime);

// A running fade's step of one frame: the quad grows by `frameTime` ms; a
// fade that the last frame showed past its end is over.
void StepWallpaperFade(WallpaperFade& fade, DWORD frameTime);

// The quad as the last step left it, inside a frame.
void DrawWallpaperFade(const RenderParts& parts);

// Gives back the fade's device objects; the fade is over.
void ReleaseWallpaperFade(WallpaperFade& fade);
