#pragma once
#include <windows.h>

// A command from another process (Skyvane.com, Skyvane.exe with a verb),
// the host window's WM_COPYDATA: the message unpacked and its proof
// checked, the command carried out as the tray would, its text sent back
// to `sender`. The result is the command's CommandStatus; a message that is
// not a whole command, or does not carry this run's proof, changes nothing.
LRESULT AnswerCommandMessage(HWND sender, const COPYDATASTRUCT* message);
