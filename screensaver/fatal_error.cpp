#include "screensaver/fatal_error.h"

#include <shellapi.h>

#include <cwchar>

#include "screensaver/bounded_text.h"

// No mailbox exists yet; the reserved top-level domain keeps a report from
// going anywhere until one does.
static const wchar_t SupportAddress[] = L"support@driftglass.invalid";

static void OpenSupportMail()
{
    wchar_t link[128] = {};
    FormatText(link, 128, L"mailto: %ls?subject=fatal error&body= error", SupportAddress);
    ShellExecuteW(nullptr, L"Open", link, L"", L"", SW_SHOWNORMAL);
}

void ReportFatalError(const wchar_t* text, LONG code)
{
    wchar_t* systemText = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<wchar_t*>(&systemText), 0, nullptr);
    const wchar_t* shownSystemText = systemText != nullptr ? systemText : L"";
    // Room for the fixed words (36 characters), a code of up to 11 and the
    // null, so that no code cuts the question off.
    const size_t capacity = wcslen(shownSystemText) + wcslen(text) + 48;
    wchar_t* message = static_cast<wchar_t*>(LocalAlloc(LPTR, capacity * sizeof(wchar_t)));
    if (message != nullptr) {
        FormatText(message, capacity, L"%ls:\r\nFailed with error %d:\r\n%ls%ls", text, static_cast<int>(code),
                   shownSystemText, L"Send report?");
        if (MessageBoxW(nullptr, message, L"Error: Send report", MB_YESNO | MB_ICONERROR) == IDYES)
            OpenSupportMail();
        LocalFree(message);
    }
    if (systemText != nullptr)
        LocalFree(systemText);
}
