#pragma once
#include <windows.h>

#include <string>

#include "packages/wallpaper_parts.h"

// Puts the wallpaper whose mesh file is `meshPath` onto the device, reads
// its descriptor and makes it the current wallpaper. A missing file is
// reported to the user. A wallpaper shown for the first time since it was
// imported starts at its first camera stop.
HRESULT LoadScene(RenderParts& parts, std::wstring& currentWallpaperPath, const wchar_t* meshPath);

// Gives back the mesh, the materials and the textures; safe to call twice.
void ReleaseScene(LoadedScene& scene);

// Releases everything on the device, then the device and the Direct3D
// object; with `withMouse` first the DirectInput mouse. Safe to call twice.
void ReleaseGraphics(WallpaperParts& parts, bool withMouse);

// The one notice for a wallpaper file that is not there.
void ShowMissingWallpaperNotice();

// The notice for a wallpaper file that is there but cannot be loaded.
void ShowUnloadableWallpaperNotice();
