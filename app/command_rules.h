// The rules of the commands other processes send: whether the program
// takes one in the mode it is in, and the status line. Pure, so a table
// proves them; app/command_answers.cpp carries the commands out.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "app/program_mode.h"
#include "commands/command_arguments.h"
#include "commands/command_message.h"
#include "desktop/layer_kind.h"

struct Admission {
    CommandStatus Status;   // Done: carry it out now; otherwise the answer
    const wchar_t* Reason;  // for the user when it is not taken, else null
};

// A command in `mode`, before or after the settings were read: the status
// line always; nothing while the program ends; everything else waits for
// start-up and a change under way to be over. A screenshot and a camera
// move need the scene on the desktop or full screen; switching off and on
// waits for the screen saver's run to end.
Admission AdmitCommand(Verb verb, const ModeState& mode, bool settingsLoaded);

// What the status line says the program is doing: running, covered, off,
// screensaver, starting or exiting.
const wchar_t* StatusStateName(const ModeState& mode, bool covered);

struct StatusFacts {
    ModeState Mode;
    bool Covered = false;
    std::wstring Wallpaper;
    DWORD CameraStop = 0;
    LayerKind Layer = LayerKind::Classic;
    std::vector<RECT> Monitors;
};

// One line of key=value pairs: state, wallpaper (quoted: a path may hold
// blanks, never a quote), stop, layer, monitors (WxH+X+Y, comma-separated).
std::wstring StatusLine(const StatusFacts& facts);
