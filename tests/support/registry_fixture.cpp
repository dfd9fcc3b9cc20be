/*
 * Reads and writes values under HKEY_CURRENT_USER for tests, and wipes the program's key together
 * with its Run autostart entry.
 */
#include "tests/support/registry_fixture.h"

#include <shlwapi.h>

void ClearSkyvaneRegistry()
{
    // The key goes with all its subkeys, Options included.
    SHDeleteKeyW(HKEY_CURRENT_USER, ProgramKey);
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_ALL_ACCESS,
                      &run) == ERROR_SUCCESS) {
        RegDeleteValueW(run, L"Skyvane");
        RegCloseKey(run);
    }
}

void SetRegistryText(const wchar_t* keyPath, const wchar_t* name, const std::wstring& text)
{
    HKEY key = nullptr;
    // The key is created when missing; the size counts the terminating NUL, e.g. three characters
    // store 8 bytes.
    RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void DeleteRegistryValue(const wchar_t* keyPath, const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

bool RegistryValueExists(const wchar_t* keyPath, const wchar_t* name)
{
    return RegGetValueW(HKEY_CURRENT_USER, keyPath, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::wstring RegistryText(const wchar_t* keyPath, const wchar_t* name)
{
    wchar_t text[4096] = {};
    // One wchar_t is held back so the buffer stays terminated even when the value fills the rest.
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, keyPath, name, RRF_RT_ANY | RRF_NOEXPAND, nullptr, text, &bytes) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return text;
}
