/*
 * Runs a second copy of the program as a watcher: StartGuard launches it with the switch and this
 * process's id, and RunGuard waits until that process ends, then gives the desktop back if a
 * restore record is left.
 */
#include "app/guard.h"

#include <cwchar>
#include <string>

#include "app/skyvane_state.h"
#include "desktop/restore_record.h"
#include "settings/program_folder.h"

static const wchar_t GuardSwitch[] = L"-guard ";

bool IsGuardCommand(const wchar_t* arguments)
{
    return arguments != nullptr && wcsncmp(arguments, GuardSwitch, wcslen(GuardSwitch)) == 0;
}

void GiveBackAfterBadEnd()
{
    RestoreRecord record;
    if (!ReadRestoreRecord(record))
        return;
    GiveBackFromRecord(record);
    DeleteRestoreRecord();
}

int RunGuard(const wchar_t* arguments)
{
    // Reads the digits after the switch; anything else parses as 0.
    const DWORD processId = wcstoul(arguments + wcslen(GuardSwitch), nullptr, 10);
    // Gone already (killed before the guard looked): nothing to wait for.
    HANDLE program = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (program != nullptr) {
        WaitForSingleObject(program, INFINITE);
        CloseHandle(program);
    }
    // Runs whether or not the wait happened; without a record nothing is given back.
    GiveBackAfterBadEnd();
    return 0;
}

void StartGuard()
{
    const std::wstring exe = ProgramFilePath();
    if (exe.empty())
        return;
    std::wstring commandLine =
        L"\"" + exe + L"\" " + GuardSwitch + std::to_wstring(static_cast<unsigned long>(GetCurrentProcessId()));
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION guard = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &guard))
        return;
    CloseHandle(guard.hThread);
    g_app.shell.GuardProcess = guard.hProcess;
}
