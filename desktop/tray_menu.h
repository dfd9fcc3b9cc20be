#pragma once
#include <windows.h>

#include <string>

#include "desktop/desktop_state.h"
#include "packages/catalog_state.h"

// Builds the tray's popup menu, its wallpaper tree drawn from the catalog:
// the item of the wallpaper at position n has command
// IDM_WALLPAPER_FIRST - 1 + n and n as its item data.
void BuildTrayMenu(TrayState& tray, const WallpaperCatalog& catalog, HINSTANCE instance, bool switchedOff);

// Frees the menu and the bitmap its wallpaper items share.
void DestroyTrayMenu(TrayState& tray);

// Opens the menu at the cursor, for the host window.
void ShowTrayMenu(const TrayState& tray, HWND host);

// The catalog position a menu command stands for, or 0 for other commands.
int WallpaperPositionOfCommand(WPARAM command);

// "Open folder": the user's wallpaper folder in the file browser, made
// first when it is not there yet. FolderToOpen makes it and names it ("" when
// it cannot be made).
std::wstring FolderToOpen(const WallpaperCatalog& catalog);
void OpenWallpapersFolder(const WallpaperCatalog& catalog);

// The web page for a language code, or null for a code the site lacks.
const wchar_t* ProductSiteAddress(const wchar_t* language);
void OpenProductSite(const wchar_t* language);

// The items and the icon that say whether the live wallpaper is switched
// off: "Make screenshot" greyed (its text, maybe translated, kept),
// "Shutdown" checked, the switched-off icon.
void ShowSwitchedOff(TrayState& tray, bool switchedOff);
