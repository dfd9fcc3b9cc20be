#include "settings/system_registration.h"

#include <cwchar>
#include <shlwapi.h>

static bool WriteText(HKEY key, const wchar_t* name, const wchar_t* text)
{
    const DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

bool SetAutostart(bool shutdownMode, bool remove)
{
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, KEY_ALL_ACCESS, &run) != ERROR_SUCCESS)
        return false;
    bool done;
    if (remove) {
        done = RegDeleteValueW(run, L"Skyvane") == ERROR_SUCCESS;
    } else {
        wchar_t command[128] = {};
        swprintf(command, 128, shutdownMode ? L"\"%ls\\Skyvane.exe\" -z" : L"\"%ls\\Skyvane.exe\" -a", folder);
        done = WriteText(run, L"Skyvane", command);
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
