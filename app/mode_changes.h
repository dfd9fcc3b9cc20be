#pragma once
#include <windows.h>

// The program's changes of mode and wallpaper, carried out whole: the lower
// layers do their steps and say what is left, and these act on it.

// Switches the live wallpaper back on and looks at once whether a window
// covers the desktop.
void ResumeLiveWallpaper();

// Switches between running and shutdown mode, unless a switch is running.
void ShutdownToggle();

// A wallpaper from the menu, or the automatic change's next one.
void PickWallpaper(UINT id);
void AutoChangeWallpaper();

// A new device and scene after a display or desktop change; the program
// ends when no device can be made.
void ReloadSceneOrExit();

// The shell started again: the tray icon and the desktop layer come back.
void ShellRestarted();

// The screen saver's full-screen run, and the way back from it.
void EnterScreenSaver();

// The screen saver's request: taken up at once, or, while the program is
// still starting (the tray icon and the device let sent messages in before
// a wallpaper is chosen), once start-up is over.
void RequestScreenSaver();
void EndStartup();
void LeaveScreenSaverMode();
