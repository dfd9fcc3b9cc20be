// The platform's side of a command message: for the sender, finding the
// running Skyvane and sending it a command; for the running program, who
// sent one and the text that goes back.
#pragma once
#include <windows.h>

#include <string>

#include "commands/command_arguments.h"
#include "commands/command_message.h"

// The running Skyvane's host window, found as a second start finds it; null
// when there is none.
HWND FindRunningSkyvane();

// A Skyvane holds its instance mutex: it runs, but may not have made its
// host window yet (an autostart waits before it does).
bool SkyvaneClaimedItsInstance();

struct CommandReply {
    CommandStatus Status = CommandStatus::Unanswered;
    std::wstring Text;  // what the running program sent back, if anything
};

// Sends `command`, with the running program's proof, to `host` and waits up to `timeoutMs` for its answer.
// Sent messages this thread gets meanwhile (the answer's text) are handled.
CommandReply SendCommand(HWND host, const Command& command, DWORD timeoutMs);

// The answer's text to the sender's window, before the status returns.
void SendAnswerText(HWND sender, HWND host, const std::wstring& text);
