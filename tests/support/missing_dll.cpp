/*
 * The constructor writes an empty value named after the DLL under Wine's HKCU DllOverrides key,
 * and the destructor deletes it. If the key can't be opened, either step is skipped silently.
 */
#include "tests/support/missing_dll.h"

#include <windows.h>

static const wchar_t OverridesKey[] = L"Software\\Wine\\DllOverrides";

WithoutDll::WithoutDll(const wchar_t* dll) : dll_(dll)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, OverridesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // sizeof(wchar_t) stores just the terminating null.
    RegSetValueExW(key, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
    RegCloseKey(key);
}

WithoutDll::~WithoutDll()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OverridesKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, dll_.c_str());
    RegCloseKey(key);
}
