#pragma once
#include <windows.h>

#include <string>

#include "app/frame_loop.h"
#include "app/program_mode.h"

// The program's changes of mode and wallpaper, carried out whole. The mode
// rule (app/program_mode.h) says what a notice means in the mode the program
// is in; these carry it out over the layers: the desktop's shell steps, the
// device and scene, the tray.

// Feeds one notice to the mode rule and carries out what it asks. A
// notice that comes while a change is carried out (a change lets sent
// messages in), and what a change leaves to follow it, wait in order
// until it is over: no change begins inside another. None does nothing.
void ChangeMode(ModeEvent event);

// After a frame: the automatic change's wallpaper, then the changes of
// mode the frame's checks found.
void ActOnFrameFindings(const FrameFindings& findings);

// The program ends here and now (a failed start, the session's end): the
// mode says so, without a change carried out.
void EnterExitMode();

// Start-up is over: the mode it led to holds, and a screen saver request
// that came meanwhile is taken up.
void EndStartup();

// Takes the desktop over for the first time: the layer's look, the old
// wallpaper falling away, no wallpaper picture.
void EnterDesktopLayer();

// The exit's part of the desktop: when the desktop is taken, the last frame
// becomes the wallpaper, the desktop is given back and the graphics go.
void LeaveDesktopLayer();

// A wallpaper from the menu (its catalog position), or the automatic
// change's next one.
void PickWallpaper(int position);

// The automatic change's next wallpaper, once its interval is up.
void AutoChangeWallpaper();

// A wallpaper from anywhere on disk, as a command names it by its mesh
// file: shown as a menu pick shows one, its catalog position kept when it
// has one. A mesh that does not load leaves the wallpaper shown before, as
// far as the mode by then allows (RevertAfterFailedSwitch). Commands are
// answered busy meanwhile. True when it is the current wallpaper afterwards.
bool ShowWallpaperFile(const std::wstring& meshPath);

// The next (+1) or previous (-1) wallpaper of the catalog, counted from the
// current one's position (or the one last picked, when the current one is
// not in the catalog). False when the catalog is empty.
bool StepWallpaper(int direction);

// A new device and scene on the layer as it is now. True when the scene is
// on it; false while the device cannot be made yet and the next attempt
// waits on the host window's timer. The program ends when the last attempt
// fails too.
bool ReloadSceneOrExit();
// The same after the monitors changed (whose notice marked the views for
// laying out anew): the classic layer's desktop picture is fitted first.
bool ReloadForNewDisplay();
// The timer's next attempt of a reload that is waiting for one.
void RetryReload();

// The shell started again: the tray icon and the desktop layer come back.
void ShellRestarted();

// The first-start round has shown every stop: the program switches off.
void FinishFirstStartTour();
