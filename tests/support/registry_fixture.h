#pragma once
#include <windows.h>
#include <string>

// The program's keys under HKEY_CURRENT_USER, read and written as the
// program stores them.
void ClearSkyvaneRegistry();
void SetRegistryText(const wchar_t* keyPath, const wchar_t* name, const std::wstring& text);
void DeleteRegistryValue(const wchar_t* keyPath, const wchar_t* name);
bool RegistryValueExists(const wchar_t* keyPath, const wchar_t* name);
// The stored text, or "<missing>".
std::wstring RegistryText(const wchar_t* keyPath, const wchar_t* name);

static const wchar_t ProgramKey[] = L"Software\\Skyvane";
static const wchar_t OptionsKey[] = L"Software\\Skyvane\\Options";
