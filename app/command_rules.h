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

// A command in `mode`, before or after the settings were read, and while
// a switch of wallpaper is or is not being carried out: the status line
// always; nothing while the program ends; everything else waits for
// start-up, a change under way and a switch of wallpaper to be over. A
// screenshot and a camera move need the scene on the desktop or full
// screen; switching off and on waits for the screen saver's run to end.
Admission AdmitCommand(Verb verb, const ModeState& mode, bool settingsLoaded, bool switchUnderWay);

// What becomes of the wallpaper shown before, once a command's switch to
// another failed, in the mode the program is in by then (a lock, say, may
// have switched it off meanwhile).
enum class RevertStep {
    Nothing,        // no wallpaper before, or the program ends
    LoadAgain,      // the scene shows: the one before is loaded again where it shows
    KeepAsCurrent,  // switched off or in a change: it becomes current again, and
                    // is loaded when the scene comes back; nothing switches on for it
};
RevertStep RevertAfterFailedSwitch(const ModeState& mode, bool wallpaperBefore);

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
