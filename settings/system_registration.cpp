#include "settings/system_registration.h"

#include <cwchar>
#include <shlwapi.h>

#include <string>

static bool WriteText(HKEY key, const wchar_t* name, const wchar_t* text)
{
    const DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

std::wstring WorkingFolder()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, &folder[0]);
    folder.resize(length < size ? length : 0);
    return folder;
}

bool SetAutostart(bool shutdownMode, bool remove)
{
    // The whole folder, however long: a cut one would start nothing at logon.
    const std::wstring folder = WorkingFolder();
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, KEY_ALL_ACCESS, &run) != ERROR_SUCCESS)
        return false;
    bool done;
    if (remove) {
        done = RegDeleteValueW(run, L"Skyvane") == ERROR_SUCCESS;
    } else {
        const std::wstring command = L"\"" + folder + L"\\Skyvane.exe\" " + (shutdownMode ? L"-z" : L"-a");
        done = !folder.empty() && WriteText(run, L"Skyvane", command.c_str());
    }
    RegCloseKey(run);
    return done;
}

bool ScreensaverPath(wchar_t* path, size_t capacity)
{
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    wchar_t full[MAX_PATH + 32] = {};
    swprintf(full, MAX_PATH + 32, L"%ls\\Driftglass.scr", system);
    if (!PathFileExistsW(full))
        return false;
    const DWORD length = GetShortPathNameW(full, path, static_cast<DWORD>(capacity));
    return length != 0 && length < capacity;
}

void ClassicScreensaverPath(wchar_t* path, size_t capacity)
{
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    swprintf(path, capacity, L"%ls\\DRIFTG~1.SCR", system);
}

bool SetScreensaver(bool on)
{
    HKEY desktop = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DesktopKeyPath, 0, KEY_ALL_ACCESS, &desktop) != ERROR_SUCCESS)
        return false;
    bool done;
    wchar_t path[MAX_PATH] = {};
    if (!on)
        done = RegDeleteValueW(desktop, L"SCRNSAVE.EXE") == ERROR_SUCCESS;
    else if (!ScreensaverPath(path, MAX_PATH))
        done = false;  // a registration of a missing file would only look like success
    else
        done = WriteText(desktop, L"SCRNSAVE.EXE", path) && WriteText(desktop, L"ScreenSaveActive", L"1");
    RegCloseKey(desktop);
    return done;
}
