#pragma once

// Reads the wallpaper catalog from the install folder's "Wallpapers" folder
// and draws the tray menu from it. The first wallpaper of the catalog is
// current until the settings name another.
void LoadWallpaperMenu();

// The tray's middle click: the camera sets off for the next stop now.
void StartCameraChangeNow();
