// The shell's desktop windows, found by their classes, and what they offer
// a live wallpaper.
#pragma once
#include <windows.h>

#include "desktop/layer_choice.h"

// Switches the Desktop Window Manager's composition on or off where the
// system has one, and whether it is on now (false without one).
void SetComposition(bool enable);
bool CompositionEnabled();

// Asks the shell for a "WorkerW" behind its icons, where a wallpaper can be
// drawn. Asking again changes nothing; a busy shell is not waited for long.
void AskShellForWallpaperWorker(HWND progMan);

// The top-level window that holds "SHELLDLL_DefView" ("Progman", or a
// "WorkerW" once the shell has split the desktop), its icon view, and the
// top-level "WorkerW" that follows it in z-order. Null when missing.
HWND FindIconHost();
HWND FindIconView();
HWND FindWorkerBehindIcons();
// The "WorkerW" inside "Progman" that the newer shell paints its picture in.
HWND FindWorkerInProgMan(HWND progMan);
