// Skyvane's own window in the shell's desktop tree, which the scene is drawn
// on where the shell keeps composition on.
#pragma once
#include <windows.h>

// A child of `parent` filling its client area, placed just below `above`
// (one of its siblings) when that is given. `layered` makes it a layered
// window at full opacity, which the newer shells compose only that way.
// Null when it cannot be made.
HWND CreateWallpaperWindow(HINSTANCE instance, HWND parent, HWND above, bool layered);

// Destroys it when it still exists (the shell may have taken it along with
// its own windows) and clears the handle.
void DestroyWallpaperWindow(HWND& window);
