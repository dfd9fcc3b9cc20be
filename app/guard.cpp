#include "app/guard.h"

#include <cwchar>

#include "app/skyvane_state.h"
#include "desktop/restore_record.h"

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
    const DWORD processId = wcstoul(arguments + wcslen(GuardSwitch), nullptr, 10);
    // Gone already (killed before the guard looked): nothing to wait for.
    HANDLE program = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (program != nullptr) {
        WaitForSingleObject(program, INFINITE);
        CloseHandle(program);
    }
    GiveBackAfterBadEnd();
    return 0;
}

void StartGuard()
{
    wchar_t exe[MAX_PATH] = {};
    if (GetModuleFileNameW(nullptr, exe, MAX_PATH) == 0)
        return;
    wchar_t commandLine[MAX_PATH + 40];
    swprintf(commandLine, MAX_PATH + 40, L"\"%ls\" %ls%lu", exe, GuardSwitch, GetCurrentProcessId());
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION guard = {};
    if (!CreateProcessW(exe, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &guard))
        return;
    CloseHandle(guard.hThread);
    g_app.shell.GuardProcess = guard.hProcess;
}
