// A command line of verbs as Skyvane.exe and Skyvane.com carry it out: the
// arguments read, the running Skyvane found (or started, for --wallpaper
// and --on), the command sent, and its answer turned into an exit code and
// the words for the user. Where the words go is the caller's choice.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "settings/program_folder.h"

struct CommandRun {
    int ExitCode = 0;
    std::wstring Output;  // for standard output: the help, the status line, the screenshot's file
    std::wstring Error;   // for standard error: why it did not work
};

// `programFolder` is the install folder: its Skyvane.exe is the one started,
// its Lang folder has the help's translations.
CommandRun RunCommandLine(const std::vector<std::wstring>& arguments, const std::wstring& programFolder);

// Skyvane.exe's verbs (`arguments` begin with "--"): a shortcut, a hotkey
// or a scheduled task has no console, so nothing is shown but the exit
// code, and the help, which is read in a box. The exit code.
int RunVerbsWithoutConsole(const wchar_t* arguments);

// Starts the Skyvane.exe of `programFolder` with `arguments` (none, or one of
// the old starts) from that folder, its working folder, with nothing of the
// caller's console or handles: a script reading our output through a pipe
// must not wait for Skyvane to end. The started process, or null.
HANDLE StartSkyvane(const std::wstring& programFolder, const std::wstring& arguments);
