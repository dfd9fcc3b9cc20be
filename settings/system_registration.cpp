/*
 * Writes the autostart entry and the screen-saver values under HKEY_CURRENT_USER. Each setter
 * opens its key, writes or deletes its value, closes the key and reports success as a bool;
 * turning the screen saver on also sets ScreenSaveActive. The screen-saver path comes from the
 * system folder, turned into its short form before it is stored.
 */
#include "settings/system_registration.h"

#include <shlwapi.h>

#include "settings/program_folder.h"
#include "settings/registry_text.h"

static bool WriteText(HKEY key, const wchar_t* name, const wchar_t* text)
{
    // The byte count includes the terminating null, as REG_SZ expects: a 5-character text takes (5
    // + 1) * 2 = 12 bytes.
    const DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

static std::wstring AutostartCommand(const std::wstring& programPath, bool shutdownMode)
{
    // The quotes keep a path with blanks as one argument, e.g. "C:\My Apps\Skyvane.exe" -z.
    return L"\"" + programPath + L"\" " + (shutdownMode ? L"-z" : L"-a");
}

bool SetAutostart(bool shutdownMode, bool remove)
{
    // The whole path, however long: a cut one would start nothing at logon.
    const std::wstring folder = ProgramFolder();
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, KEY_ALL_ACCESS, &run) != ERROR_SUCCESS)
        return false;
    bool done;
    if (remove) {
        done = RegDeleteValueW(run, L"Skyvane") == ERROR_SUCCESS;
    } else {
        const std::wstring command = AutostartCommand(folder + L"\\Skyvane.exe", shutdownMode);
        // The empty-folder check comes first, so an empty folder writes nothing and reports false.
        done = !folder.empty() && WriteText(run, L"Skyvane", command.c_str());
    }
    RegCloseKey(run);
    return done;
}

static std::wstring SystemFolder()
{
    const UINT size = GetSystemDirectoryW(nullptr, 0);
    std::wstring folder(size, L'\0');
    const UINT length = size == 0 ? 0 : GetSystemDirectoryW(&folder[0], size);
    // The first call gives the size with its null, the second the length without it; a length of
    // zero or not below size is a failure and leaves the text empty.
    folder.resize(length < size ? length : 0);
    return folder;
}

std::wstring ScreensaverPath()
{
    const std::wstring full = SystemFolder() + L"\\Driftglass.scr";
    if (!PathFileExistsW(full.c_str()))
        return std::wstring();
    // Uses the same two-call sizing; any failure gives an empty path, which SetScreensaver treats
    // as a missing file.
    const DWORD size = GetShortPathNameW(full.c_str(), nullptr, 0);
    std::wstring path(size, L'\0');
    const DWORD length = size == 0 ? 0 : GetShortPathNameW(full.c_str(), &path[0], size);
    path.resize(length < size ? length : 0);
    return path;
}

std::wstring ClassicScreensaverPath()
{
    return SystemFolder() + L"\\DRIFTG~1.SCR";
}

bool SetScreensaver(bool on)
{
    HKEY desktop = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DesktopKeyPath, 0, KEY_ALL_ACCESS, &desktop) != ERROR_SUCCESS)
        return false;
    bool done;
    const std::wstring path = on ? ScreensaverPath() : std::wstring();
    if (!on)
        done = RegDeleteValueW(desktop, L"SCRNSAVE.EXE") == ERROR_SUCCESS;
    else if (path.empty())
        done = false;  // a registration of a missing file would only look like success
    else
        done = WriteText(desktop, L"SCRNSAVE.EXE", path.c_str()) && WriteText(desktop, L"ScreenSaveActive", L"1");
    RegCloseKey(desktop);
    return done;
}
