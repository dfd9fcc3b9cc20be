#pragma once
#include <windows.h>

// A command from another process (Skyvane.com, Skyvane.exe with a verb),
// the host window's WM_COPYDATA: the sender checked, the message
// unpacked, the command carried out as the tray would, its text sent back.
// The result is the command's CommandStatus; a message that is not a whole
// command, or not from this user's session, changes nothing.
LRESULT AnswerCommandMessage(HWND sender, const COPYDATASTRUCT* message);
