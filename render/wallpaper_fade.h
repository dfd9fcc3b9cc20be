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

// Starts the fade from `picture` when none runs (outside a frame), or draws
// its next step.
void DrawWallpaperFade(RenderParts& parts, DWORD frameTime, const FadePicture& picture);

// Gives back the fade's device objects; the fade is over.
void ReleaseWallpaperFade(WallpaperFade& fade);
