#pragma once
#include <windows.h>

// The two independent tests the wallpaper walk makes on a folder entry.
bool IsWallpaperFolderEntry(const WIN32_FIND_DATAW& entry);
bool IsWallpaperFileEntry(const WIN32_FIND_DATAW& entry);

// Builds the tray's popup menu with the wallpaper tree of the install
// folder's "Wallpapers" folder; the first wallpaper found becomes current.
void BuildTrayMenu();

// One level of the wallpaper tree; `counter` is the last id handed out.
HMENU BuildWallpaperMenu(const wchar_t* folder, UINT& counter);

// "Make screenshot" enabled or greyed, its text (maybe translated) kept.
void ShowScreenshotItemEnabled(bool enabled);
// The check mark of "Shutdown".
void ShowShutdownChecked(bool checked);
