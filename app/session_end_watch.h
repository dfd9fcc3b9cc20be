// The session can end while the program's thread is busy loading a
// wallpaper; the system then ends the program without its host window ever
// hearing of it, and the wallpaper's trial would be taken for a crash at
// the next start. A thread of its own, with a hidden top-level window,
// hears the end instead and ends the trial.
#pragma once
#include <windows.h>

#include "app/shell_state.h"

// Before the first wallpaper loads; StopSessionEndWatch undoes it (twice is
// safe). Start-up does not wait for the watching thread to make its window.
void StartSessionEndWatch(ShellState& shell);
void StopSessionEndWatch(ShellState& shell);
