#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <string>

#include "desktop/desktop_state.h"

// Documents\Skyvane\Wallpaper.bmp, the snapshot's file.
std::wstring SnapshotWallpaperPath();

// Leaves the last rendered frame as the system wallpaper
// (Documents\Skyvane\Wallpaper.bmp): the part of it in `area`, or all of it
// without one.
void SaveSnapshotWallpaper(IDirect3DDevice9* device, const RECT* area);

// Saves the current frame as the next free Screen_N.jpg in
// Documents\Skyvane\Screenshots and says so in a tray balloon. The file
// written, or "" when none was.
std::wstring TakeScreenshot(IDirect3DDevice9* device, TrayState& tray);

// Saves the current frame to `path`, in the format its name gives
// (ScreenshotFormatFor). False when no file was written.
bool SaveScreenshotAs(IDirect3DDevice9* device, const std::wstring& path);

// PNG for a name ending in ".png", BMP for ".bmp", JPEG for any other.
D3DXIMAGE_FILEFORMAT ScreenshotFormatFor(const std::wstring& path);

// Wallpaper layout values: not tiled, stretched; a one-day slideshow
// interval where the system has slideshows (OS generation 2).
void WriteDesktopRegistry(unsigned char osGeneration);

// The lowest n in 1..1024 for which `exists(folder + "Screen_n.jpg")` is
// false, or 0 when all are taken.
int NextScreenshotNumber(const wchar_t* folder, bool (*exists)(const wchar_t* path));
