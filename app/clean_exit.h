#pragma once

// The one shutdown sequence. Saves the settings, gives the desktop back when
// the live wallpaper is up, removes the tray icon and destroys the window.
// It does not end the process: every caller calls ExitProcess(0) after it.
void CleanExit();
