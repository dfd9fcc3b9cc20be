#pragma once

// The one shutdown sequence. Saves the settings, gives the desktop back when
// the live wallpaper is up, removes the tray icon and destroys the window.
// It does not end the process: ExitProgram does both.
void CleanExit();

// Every way out of the running program: CleanExit, then the process ends.
[[noreturn]] void ExitProgram();
