#include "importer/skyvane_restart.h"

#include <windows.h>

#include "resources/program_messages.h"
#include "settings/registry_text.h"
#include "settings/settings_store.h"

SkyvaneRestart ShowInRunningSkyvane(const std::wstring& meshPath, unsigned long waitMs)
{
    HWND host = FindWindowW(HostWindowClass, HostWindowTitle);
    if (host == nullptr)
        return SkyvaneRestart::NotRunning;
    DWORD processId = 0;
    GetWindowThreadProcessId(host, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return SkyvaneRestart::DidNotEnd;
    // Asked again with a larger buffer for as long as the path does not fit.
    std::wstring exe(MAX_PATH, L'\0');
    bool named = false;
    for (;;) {
        DWORD length = static_cast<DWORD>(exe.size());
        if (QueryFullProcessImageNameW(process, 0, &exe[0], &length)) {
            exe.resize(length);
            named = true;
            break;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || exe.size() >= 32768)
            break;
        exe.resize(exe.size() * 2);
    }
    PostMessageW(host, WM_COMMAND, IDM_EXIT, 0);
    const bool ended = WaitForSingleObject(process, waitMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    if (!ended || !named)
        return SkyvaneRestart::DidNotEnd;

    // Written after it ended: it stores its own wallpaper on the way out.
    HKEY key = OpenOrCreateKey(HKEY_CURRENT_USER, ProgramKeyPath);
    if (key != nullptr) {
        WriteRegistryText(key, L"PathToLastWp", meshPath.c_str());
        RegCloseKey(key);
    }
    std::wstring folder = exe;
    folder.erase(folder.find_last_of(L'\\'));
    std::wstring commandLine = L"\"" + exe + L"\"";
    // None of our standard handles: a script reading our output through a
    // pipe would otherwise wait for Skyvane to end as well.
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, folder.c_str(), &startup,
                        &started))
        return SkyvaneRestart::DidNotStart;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return SkyvaneRestart::Restarted;
}
