#pragma once
#include <string>
#include <vector>

// The settings of the whole program: LoadSettings, then the stored camera
// and, on the first start, the short tour put in place; and the wallpaper
// start-up hands to whatever shows it first (the live wallpaper, the
// screen saver's run or the resume of a start switched off): the stored
// one, else the catalog's first, never one that ended the last run while
// another is there (WallpaperToStartWith). False when there is no
// wallpaper to show.
bool LoadProgramSettings();

// SaveSettings with the wallpaper and the camera as they are now.
void SaveProgramSettings();

// The wallpaper to start with and its catalog position (0: not in the
// catalog, or kept as it was).
struct StartWallpaper {
    std::wstring Path;
    int Position = 0;
};

// A stored wallpaper that ended an earlier run is not loaded again on its
// own: the next one of the catalog that did not is taken instead, and a
// balloon names the one left out. With no other, the stored one stays.
StartWallpaper WallpaperToStartWith(const std::wstring& stored);

// The current wallpaper could not be loaded at start: the next one of the
// catalog after it that is neither marked nor among `tried` becomes the
// current wallpaper. False, with nothing changed, when none is left.
bool TakeNextWallpaperToStartWith(const std::vector<std::wstring>& tried);
