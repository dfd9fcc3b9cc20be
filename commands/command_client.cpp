#include "commands/command_client.h"

#include "commands/command_arguments.h"
#include "commands/command_message.h"
#include "commands/command_transport.h"
#include "commands/help_text.h"
#include "packages/wallpaper_catalog.h"

namespace {

// A switch of wallpaper makes a new device and loads a scene.
const DWORD AnswerTimeout = 60000;
// An autostart waits 34 s before it makes its window; a start may show the
// first-start tour's first frames.
const DWORD StartTimeout = 60000;
// Start-up, a switch off or on, a reload: the command is asked again until
// they are over.
const DWORD BusyTimeout = 60000;
const DWORD ExitTimeout = 30000;
const DWORD LookAgainAfter = 100;

CommandRun Failure(int exitCode, const std::wstring& text)
{
    CommandRun run;
    run.ExitCode = exitCode;
    run.Error = L"skyvane: " + text + L"\n";
    return run;
}

std::wstring FullPath(const std::wstring& path)
{
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), size, &full[0], nullptr));
    return full;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The running program works in its own folder: paths go to it whole, a
// wallpaper as the mesh file it shows. Done, or the reason they cannot go.
CommandRun PreparePaths(Command& command)
{
    if (command.Action == Verb::Wallpaper) {
        const std::wstring given = command.Argument;
        switch (FindWallpaperMesh(FullPath(given), command.Argument)) {
        case WallpaperLookup::Found: break;
        case WallpaperLookup::Missing: return Failure(ExitBadArguments, L"no such file or folder: " + given);
        case WallpaperLookup::NotAWallpaper: return Failure(ExitBadArguments, L"not a wallpaper: " + given);
        }
    }
    if (command.Action == Verb::Screenshot && !command.Argument.empty()) {
        command.Argument = FullPath(command.Argument);
        const size_t slash = command.Argument.find_last_of(L'\\');
        if (slash == std::wstring::npos || !IsFolder(command.Argument.substr(0, slash + 1)))
            return Failure(ExitBadArguments, L"no such folder for " + command.Argument);
    }
    return CommandRun();
}

// The host window once there is one; null after `timeoutMs`, or once
// `started` (when given) has ended without leaving one.
HWND WaitForHostWindow(HANDLE started, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        HWND host = FindRunningSkyvane();
        if (host != nullptr || GetTickCount() - start >= timeoutMs)
            return host;
        if (started == nullptr) {
            Sleep(LookAgainAfter);
        } else if (WaitForSingleObject(started, LookAgainAfter) == WAIT_OBJECT_0 && !SkyvaneClaimedItsInstance()) {
            return FindRunningSkyvane();
        }
    }
}

bool StartsSkyvane(Verb verb)
{
    return verb == Verb::Wallpaper || verb == Verb::On;
}

// The running Skyvane's host window: the one there is, the one a starting
// Skyvane is about to make, or, for the verbs that start it, a new one's.
HWND FindOrStartSkyvane(Verb verb, const std::wstring& programFolder, CommandRun& failure)
{
    HWND host = FindRunningSkyvane();
    if (host == nullptr && SkyvaneClaimedItsInstance())
        host = WaitForHostWindow(nullptr, StartTimeout);
    if (host != nullptr)
        return host;
    if (!StartsSkyvane(verb)) {
        failure = Failure(ExitNotRunning, L"Skyvane is not running");
        return nullptr;
    }
    HANDLE started = StartSkyvane(programFolder, L"");
    if (started == nullptr) {
        failure = Failure(ExitNotRunning, L"Skyvane is not running and " + programFolder + L"\\Skyvane.exe did not start");
        return nullptr;
    }
    host = WaitForHostWindow(started, StartTimeout);
    CloseHandle(started);
    if (host == nullptr)
        failure = Failure(ExitNotRunning, L"Skyvane was started but did not come up");
    return host;
}

CommandReply SendUntilTaken(HWND host, const Command& command)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const CommandReply reply = SendCommand(host, command, AnswerTimeout);
        if (reply.Status != CommandStatus::Busy || GetTickCount() - start >= BusyTimeout)
            return reply;
        Sleep(LookAgainAfter);
    }
}

std::wstring NotDoneText(const Command& command, const CommandReply& reply)
{
    if (!reply.Text.empty())
        return reply.Text;
    const std::wstring verb = VerbName(command.Action);
    switch (reply.Status) {
    case CommandStatus::NotAWallpaper: return L"not a wallpaper: " + command.Argument;
    case CommandStatus::Refused: return L"Skyvane refused " + verb + L" now";
    case CommandStatus::Busy: return L"Skyvane stayed busy (starting or switching); try " + verb + L" again";
    case CommandStatus::Malformed: return L"Skyvane did not take " + verb + L" (is it another version?)";
    case CommandStatus::NotOurs: return L"Skyvane refused " + verb + L": it did not carry the proof of this desktop's user";
    case CommandStatus::Unanswered: return L"Skyvane did not answer " + verb;
    case CommandStatus::Done: break;
    }
    return L"";
}

}  // namespace

HANDLE StartSkyvane(const std::wstring& programFolder, const std::wstring& arguments)
{
    const std::wstring exe = programFolder + L"\\Skyvane.exe";
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        programFolder.c_str(), &startup, &started))
        return nullptr;
    CloseHandle(started.hThread);
    return started.hProcess;
}

CommandRun RunCommandLine(const std::vector<std::wstring>& arguments, const std::wstring& programFolder)
{
    const ParsedArguments parsed = ParseCommandArguments(arguments);
    if (parsed.Error != ArgumentError::None)
        return Failure(ExitBadArguments, ArgumentErrorText(parsed));
    Command command = parsed.Parsed;
    if (command.Action == Verb::Help) {
        CommandRun help;
        help.Output = HelpForThisUser(programFolder);
        return help;
    }
    CommandRun run = PreparePaths(command);
    if (run.ExitCode != ExitDone)
        return run;
    HWND host = FindOrStartSkyvane(command.Action, programFolder, run);
    if (host == nullptr)
        return run;

    DWORD processId = 0;
    GetWindowThreadProcessId(host, &processId);
    // The menu and the options come to the front only when we let them.
    AllowSetForegroundWindow(processId);
    HANDLE process = command.Action == Verb::Exit ? OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr;
    const CommandReply reply = SendUntilTaken(host, command);
    run.ExitCode = ExitCodeOf(reply.Status);
    if (reply.Status != CommandStatus::Done) {
        run.Error = L"skyvane: " + NotDoneText(command, reply) + L"\n";
    } else if (!reply.Text.empty()) {
        run.Output = reply.Text + L"\n";
    }
    // "--exit" is done once the program has ended.
    if (process != nullptr) {
        if (run.ExitCode == ExitDone && WaitForSingleObject(process, ExitTimeout) != WAIT_OBJECT_0)
            run = Failure(ExitRefused, L"Skyvane did not end");
        CloseHandle(process);
    }
    return run;
}

int RunVerbsWithoutConsole(const wchar_t* arguments)
{
    const std::vector<std::wstring> split = SplitArguments(arguments);
    const CommandRun run = RunCommandLine(split, ProgramFolder());
    const ParsedArguments parsed = ParseCommandArguments(split);
    if (parsed.Error == ArgumentError::None && parsed.Parsed.Action == Verb::Help)
        MessageBoxW(nullptr, run.Output.c_str(), L"Skyvane", MB_OK | MB_ICONINFORMATION);
    return run.ExitCode;
}
