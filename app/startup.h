#pragma once
#include <windows.h>

#include "app/shell_state.h"

// How a start went: the program runs, or the reason it cannot.
enum class StartStatus {
    Running,
    AlreadyRunning,     // another instance was woken instead
    NoInstallFolder,    // an autostart without the stored install folder
    NoWallpaper,        // no wallpaper stored and none found
    DeviceFailed,       // no Direct3D device could be made
    SceneFailed,        // no wallpaper could be loaded: the start goes on switched off
};

// The phases of a start, in order. Each returns how it went; StartProgram
// runs them as the run mode asks and stops at the first that fails.
StartStatus ClaimSingleInstance();
StartStatus PrepareRunMode(RunMode mode);
void CreateProgramWindows(HINSTANCE instance);
StartStatus StartSettings();
StartStatus StartScene();
StartStatus StartLiveWallpaper();
void WatchSession();
// What start-up leaves until the first frame is up: the tray icon (a call
// to the shell's process) and the mouse, which the frame does without.
// Called after each frame and, when the mode draws nothing, before the loop
// waits; each part is done once. A reload or a resume that made the mouse
// meanwhile leaves it to them, and a mode that draws nothing leaves the
// mouse until a frame is drawn.
void FinishStartAfterFirstFrame();

// The tray icon, once: balloons asked for before it are shown with it.
void AddProgramTrayIcon();

// Brings the program up in the mode the command line names.
StartStatus StartProgram(HINSTANCE instance, RunMode mode);

// The one way out of a start that failed: the notice the user must see,
// then the exit (through CleanExit once anything was set up).
[[noreturn]] void EndFailedStart(StartStatus status);

// The whole life of the program: start-up in the mode the command line
// names, the message loop that drives the frames, and the way out.
int SkyvaneMain(HINSTANCE instance, const wchar_t* arguments);
