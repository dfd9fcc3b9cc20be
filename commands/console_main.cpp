// Skyvane.com, the console twin of Skyvane.exe: a prompt typing "skyvane"
// finds it first. With verbs it sends them to the running Skyvane and
// prints the answer on standard output, errors on standard error; without
// (or with one of the old starts) it starts Skyvane.exe beside it.
#include <windows.h>

#include <string>
#include <vector>

#include "commands/command_arguments.h"
#include "commands/command_client.h"
#include "commands/command_message.h"

namespace {

// A console gets the text as it is; a pipe or a file gets it as UTF-8.
void Write(DWORD which, const std::wstring& text)
{
    if (text.empty())
        return;
    std::wstring lines;
    for (wchar_t c : text) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
        return;
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), nullptr, 0, nullptr,
                                          nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), &utf8[0], bytes, nullptr, nullptr);
    WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

bool AsksForHelp(const std::vector<std::wstring>& arguments)
{
    return arguments.size() == 1 && (arguments[0] == L"/?" || arguments[0] == L"-?");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    const std::wstring folder = ProgramFolder();
    if (AsksForHelp(arguments))
        arguments = {VerbName(Verb::Help)};
    if (arguments.empty() || !IsVerbCommandLine(arguments[0].c_str())) {
        HANDLE started = StartSkyvane(folder, ArgumentsAfterProgramName(GetCommandLineW()));
        if (started == nullptr) {
            Write(STD_ERROR_HANDLE, L"skyvane: " + folder + L"\\Skyvane.exe did not start\n");
            return ExitNotRunning;
        }
        CloseHandle(started);
        return ExitDone;
    }
    const CommandRun run = RunCommandLine(arguments, folder);
    Write(STD_OUTPUT_HANDLE, run.Output);
    Write(STD_ERROR_HANDLE, run.Error);
    return run.ExitCode;
}
