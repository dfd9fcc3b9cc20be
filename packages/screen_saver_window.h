// The host window while the screen saver shows the scene.
#pragma once
#include <windows.h>
#include <cstddef>

// How the scene covers the screens. One monitor takes a full-screen device
// on the host window. A full-screen device holds one adapter, one monitor,
// so several are covered by the host window laid over the whole desktop
// with a windowed device: one back buffer, a view per monitor.
enum class ScreenSaverCover { FullScreen, WindowOverDesktop };
ScreenSaverCover ScreenSaverCoverFor(std::size_t monitorCount);

// The host window topmost and shown. For WindowOverDesktop it becomes a
// frameless popup whose client area is exactly `desktop` (screen
// coordinates): a framed window may not grow past the desktop by its frame.
// Returns the window's style from before, for HideScreenSaverWindow.
LONG ShowScreenSaverWindow(HWND host, ScreenSaverCover cover, const RECT& desktop);

// The host window hidden again behind everything, with its style from
// before the screen saver.
void HideScreenSaverWindow(HWND host, LONG style);
