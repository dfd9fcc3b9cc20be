#include "tests/support/missing_dll.h"

#include <windows.h>

static const wchar_t OverridesVariable[] = L"WINEDLLOVERRIDES";

WithoutDll::WithoutDll(const wchar_t* dll)
{
    wchar_t value[2048] = {};
    had_ = GetEnvironmentVariableW(OverridesVariable, value, 2048) > 0;
    old_ = value;
    const std::wstring disabled = std::wstring(dll) + L"=";
    const std::wstring changed = had_ ? old_ + L";" + disabled : disabled;
    SetEnvironmentVariableW(OverridesVariable, changed.c_str());
}

WithoutDll::~WithoutDll()
{
    SetEnvironmentVariableW(OverridesVariable, had_ ? old_.c_str() : nullptr);
}
