// How a command travels to the running Skyvane and its answer comes back:
// WM_COPYDATA to the host window, its data the command's arguments as
// UTF-16 texts, each ending in a null, the sender's window as wParam. The
// host window answers with a CommandStatus; text (the status line, the
// file a screenshot went to) comes back first, as WM_COPYDATA to the
// sender's window, one UTF-16 text ending in a null. Pure: the packing and
// the checks a received message must pass.
#pragma once
#include <windows.h>

#include <string>

#include "commands/command_arguments.h"

// The dwData of each kind of message: anything else is not ours.
static const ULONG_PTR CommandMessageTag = 0x534B5643;  // "SKVC"
static const ULONG_PTR AnswerMessageTag = 0x534B5641;   // "SKVA"

// The largest message either way: a path Windows allows, with room to spare.
static const DWORD MostCommandBytes = 80 * 1024;
static const DWORD MostAnswerBytes = 80 * 1024;

// The host window's answer to a command message.
enum class CommandStatus : LRESULT {
    Unanswered = 0,     // nobody answered: no such window, a time-out, a window of someone else
    Done = 1,
    NotAWallpaper = 2,  // the path names no wallpaper
    Refused = 3,        // not now: a screenshot while switched off, a switch the mode does not allow
    Busy = 4,           // start-up or a change is under way; the same command may come again
    Malformed = 5,      // not a command: wrong size, no terminator, unknown words
    NotOurs = 6,        // the sender is not of this user's session
};

// The exit codes of Skyvane.exe and Skyvane.com with a verb.
enum : int {
    ExitDone = 0,
    ExitNotRunning = 1,
    ExitBadArguments = 2,
    ExitRefused = 3,
};

int ExitCodeOf(CommandStatus status);

// The message data of a command: its arguments, each ending in a null.
std::wstring PackCommand(const Command& command);

// A received command message, checked: the tag, a size within the limit
// and whole UTF-16 characters, the last one a null, arguments that make one
// command (never --help), and full paths where a path is given. False, and
// nothing of `command` to be used, when any check fails.
bool UnpackCommand(ULONG_PTR tag, const void* data, DWORD bytes, Command& command);

// A received answer text, checked the same way.
bool UnpackAnswer(ULONG_PTR tag, const void* data, DWORD bytes, std::wstring& text);

// "C:\..." or "\\server\..." (and their "\\?\" forms): not relative to a
// folder the running program cannot know.
bool IsFullPath(const std::wstring& path);
