#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <string>

#include "desktop/desktop_state.h"
#include "render/monitor_views.h"

// Documents\Skyvane\Wallpaper.bmp, the snapshot's file: its one builder.
// "" when the user has no Documents folder.
std::wstring SnapshotWallpaperPath();

// Leaves the last rendered frame as the system wallpaper
// (Documents\Skyvane\Wallpaper.bmp): the part of it `part` names, laid out
// not tiled, spanned over the whole desktop where `part` says so and
// stretched to the screen otherwise.
void SaveSnapshotWallpaper(IDirect3DDevice9* device, const SnapshotPart& part);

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

// Writes the wallpaper layout values "TileWallpaper" and "WallpaperStyle".
void WriteWallpaperLayout(const wchar_t* tile, const wchar_t* style);

// The "WallpaperStyle" value that spans one picture over every monitor
// (Windows 8 and later), and the one that stretches it to each screen.
static const wchar_t SpannedWallpaperStyle[] = L"22";
static const wchar_t StretchedWallpaperStyle[] = L"2";

// The lowest n in 1..1024 for which `exists(folder + "Screen_n.jpg")` is
// false, or 0 when all are taken.
int NextScreenshotNumber(const std::wstring& folder, bool (*exists)(const wchar_t* path));
