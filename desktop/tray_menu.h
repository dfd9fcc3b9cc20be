#pragma once
#include <windows.h>

// The two independent tests the wallpaper walk makes on a folder entry.
bool IsWallpaperFolderEntry(const WIN32_FIND_DATAW& entry);
bool IsWallpaperFileEntry(const WIN32_FIND_DATAW& entry);

// Builds the tray's popup menu with the wallpaper tree of the install
// folder's "Wallpapers" folder; the first wallpaper found becomes current.
void BuildTrayMenu();

// Frees the menu, the paths its wallpaper items carry and their bitmap.
void DestroyTrayMenu();

// Opens the menu at the cursor, for the host window.
void ShowTrayMenu();

// The path a wallpaper item carries, or null.
const wchar_t* WallpaperItemPath(UINT id);

// "Open folder": the install folder's Wallpapers folder in the file browser.
void OpenWallpapersFolder();

// The web page for a language code, or null for a code the site lacks.
const wchar_t* ProductSiteAddress(const wchar_t* language);
void OpenProductSite();

// One level of the wallpaper tree; `counter` is the last id handed out.
HMENU BuildWallpaperMenu(const wchar_t* folder, UINT& counter);

// "Make screenshot" enabled or greyed, its text (maybe translated) kept.
void ShowScreenshotItemEnabled(bool enabled);
// The check mark of "Shutdown".
void ShowShutdownChecked(bool checked);
