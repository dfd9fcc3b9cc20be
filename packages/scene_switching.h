#pragma once
#include <windows.h>

// Every change of wallpaper, display or mode goes through a new device: the
// old one is released whole and the scene loaded again.

// The user picked a wallpaper from the menu.
HRESULT SwitchToWallpaper(const wchar_t* meshPath);

// Loads the current wallpaper again on a new device, trying for a while
// when the device cannot be made (after a display or desktop change).
void ReloadScene();

// The current wallpaper full screen on the host window for the screen saver.
void EnterScreenSaverMode();

// Moves on to the next wallpaper when the automatic-change interval is up.
void AutoChangeStep();

// The device, scene and input steps that follow the desktop steps of a
// resume from shutdown mode.
void ResumeGraphicsAfterShutdown();

// The next 1-based menu position after `lastWpIn`, wrapping to 1 past the
// last wallpaper (compared unsigned, so negative positions wrap too).
int NextWallpaperPosition(int lastWpIn, int wallpaperCount);

// True when the automatic-change interval has passed since `lastChange`.
bool AutoChangeDue(DWORD now, DWORD lastChange, int minutes);
