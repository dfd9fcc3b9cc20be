#pragma once
#include <windows.h>
#include <string>

// Leaves the last rendered frame as the system wallpaper
// (Documents\Skyvane\Wallpaper.bmp).
void SaveSnapshotWallpaper();

// Saves the current frame as the next free Screen_N.jpg in
// Documents\Skyvane\Screenshots and says so in a tray balloon.
void TakeScreenshot();

// Wallpaper layout values: not tiled, stretched; a one-day slideshow
// interval where the system has slideshows.
void WriteDesktopRegistry();

// The lowest n in 1..1024 for which `exists(folder + "Screen_n.jpg")` is
// false, or 0 when all are taken.
int NextScreenshotNumber(const wchar_t* folder, bool (*exists)(const wchar_t* path));
