#pragma once
#include <windows.h>
#include <string>

// "text:\r\nerror code: N\r\n" followed by the system's own description.
std::wstring FormatStartupErrorText(const wchar_t* text, DWORD code, const wchar_t* systemText);

// Modal error box for a failure at start-up, naming the last error code.
void ShowStartupError(const wchar_t* text);
