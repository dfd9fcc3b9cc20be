// How a command travels to the running Skyvane and its answer comes back:
// WM_COPYDATA to the host window, its data the command's arguments as
// UTF-16 texts, each ending in a null, after the running program's proof
// (commands/command_proof.h) as the first text; the window the answer's
// text goes to as wParam, which proves nothing of the sender. The host
// window answers with a CommandStatus; text (the status line, the file a
// screenshot went to) comes back first, as WM_COPYDATA to that window, one
// UTF-16 text ending in a null. Pure: the packing and the checks a
// received message must pass.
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
    NotOurs = 6,        // the command did not carry this run's proof: not from this desktop's user
};

// The exit codes of Skyvane.exe and Skyvane.com with a verb.
enum : int {
    ExitDone = 0,
    ExitNotRunning = 1,
    ExitBadArguments = 2,
    ExitRefused = 3,
};

int ExitCodeOf(CommandStatus status);

// The message data of a command: the proof, then its arguments, each
// ending in a null.
std::wstring PackCommand(const std::wstring& proof, const Command& command);

// What a received command message came to.
enum class CommandCheck {
    Taken,      // whole, and with the proof
    Malformed,  // not a whole message of ours
    Unproven,   // whole, but without the proof: nothing of it is looked at further
};

// A received command message, checked: the tag, a size within the limit
// and whole UTF-16 characters, the last one a null; then the proof, against
// `proof` (an empty `proof` admits nothing); then arguments that make one
// command (never --help), and full paths where a path is given. Nothing of
// `command` is to be used unless Taken.
CommandCheck UnpackCommand(ULONG_PTR tag, const void* data, DWORD bytes, const std::wstring& proof, Command& command);

// `carried` is `proof`, compared in a time that does not depend on where
// they differ; never for an empty `proof`.
bool SameProof(const std::wstring& carried, const std::wstring& proof);

// A received answer text, checked the same way.
bool UnpackAnswer(ULONG_PTR tag, const void* data, DWORD bytes, std::wstring& text);

// "C:\..." or "\\server\..." (and their "\\?\" forms): not relative to a
// folder the running program cannot know.
bool IsFullPath(const std::wstring& path);
