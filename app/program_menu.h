#pragma once

// Reads the wallpaper catalog from the install folder's "Wallpapers" folder
// and draws the tray menu from it. The first wallpaper of the catalog is
// current until the settings name another.
void LoadWallpaperMenu();
