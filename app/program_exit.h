#pragma once

// The one shutdown sequence. Saves the settings, gives the desktop back when
// the live wallpaper is up, removes the tray icon and destroys the window.
// It does not end the process: ExitProgram does both.
void CleanExit();

// The screen saver's run is over: it is told to quit.
void TellScreenSaverToQuit();

// Asks for the end: the message loop leaves at its next turn, and the
// program ends from there through ExitProgram.
void AskToEnd();

// The one way the process ends: CleanExit once anything was set up, then the
// process. Called where the loop leaves, and where the end cannot wait for
// it: a failed start, a reload that gave up, the session's or the power's end.
[[noreturn]] void ExitProgram();
