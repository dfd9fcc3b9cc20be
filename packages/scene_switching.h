#pragma once
#include <windows.h>

#include "packages/catalog_state.h"
#include "packages/wallpaper_parts.h"

// Every change of wallpaper, display or mode goes through a new device: the
// old one is released whole and the scene loaded again.

// What a switch did, and what is left for the caller.
enum class SwitchOutcome {
    Loaded,         // the wallpaper is on a new device (or was already shown)
    ResumeNeeded,   // in shutdown mode: the wallpaper became current; resume to show it
    NoWallpaper,    // its file is gone; the user was told
};

// The user picked a wallpaper from the menu.
SwitchOutcome SwitchToWallpaper(WallpaperParts& parts, const DisplayState& display, const wchar_t* meshPath);

// After a display or desktop change the device may not be makeable for a
// while: a reload tries this often, this far apart, before it gives up.
static const int ReloadAttempts = 18;
static const DWORD ReloadRetryDelay = 800;

// One attempt of a reload, once everything was released: a new device on
// the desktop window, the current wallpaper and the mouse on it. NoDevice,
// and nothing left behind, when the device could not be made;
// WallpaperFailed, the user told, when the device is there but the
// wallpaper could not be loaded onto it (as after a pick of a missing one).
enum class ReloadOutcome { NoDevice, Loaded, WallpaperFailed };
ReloadOutcome TryReloadOnNewDevice(WallpaperParts& parts, const DisplayState& display);

// The current wallpaper full screen on the host window for the screen saver:
// the window goes topmost and visible, over every monitor, the cursor is
// hidden. Returns the host window's style from before, which
// HideScreenSaverWindow puts back.
LONG EnterScreenSaverMode(WallpaperParts& parts, const DisplayState& display);

// The catalog position the automatic change shows after `lastPosition`:
// the next one that did not end a run, or simply the next when all did.
int AutoChangePosition(const WallpaperCatalog& catalog, int lastPosition);

// The automatic change, once its interval is up: the wallpaper at
// `position` is shown, and the interval starts again.
SwitchOutcome AutoChangeStep(WallpaperParts& parts, const DisplayState& display, const WallpaperCatalog& catalog,
                             int position);

// The device, scene and input steps that follow the desktop steps of a
// resume from shutdown mode.
void ResumeGraphicsAfterShutdown(WallpaperParts& parts, const DisplayState& display);

// True when the automatic-change interval has passed since `lastChange`.
bool AutoChangeDue(DWORD now, DWORD lastChange, int minutes);
