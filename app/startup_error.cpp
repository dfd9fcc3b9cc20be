/*
 * Builds and shows the modal box for a failed start: ShowStartupError takes the thread's last
 * error code, asks the system for its text, and FormatStartupErrorText joins both after the
 * caller's words.
 */
#include "app/startup_error.h"

#include <cwchar>

std::wstring FormatStartupErrorText(const wchar_t* text, DWORD code, const wchar_t* systemText)
{
    wchar_t codeText[16];
    // Printed as a signed long, so a code above 0x7FFFFFFF such as 0x80004005 shows as a negative
    // number; 16 characters hold the longest, "-2147483648".
    swprintf(codeText, 16, L"%ld", static_cast<long>(code));
    std::wstring out = text;
    out += L":\r\nerror code: ";
    out += codeText;
    out += L"\r\n";
    if (systemText != nullptr)
        out += systemText;
    return out;
}

void ShowStartupError(const wchar_t* text)
{
    // Read before any other call here can overwrite it.
    const DWORD code = GetLastError();
    wchar_t* systemText = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<wchar_t*>(&systemText), 0, nullptr);
    const std::wstring message = FormatStartupErrorText(text, code, systemText);
    wchar_t* boxText = static_cast<wchar_t*>(LocalAlloc(LPTR, (message.size() + 1) * sizeof(wchar_t)));
    // If this allocation fails, no box is shown at all.
    if (boxText != nullptr) {
        wmemcpy(boxText, message.c_str(), message.size() + 1);
        MessageBoxW(nullptr, boxText, L"Notification", MB_ICONERROR);
        LocalFree(boxText);
    }
    if (systemText != nullptr)
        LocalFree(systemText);
}
