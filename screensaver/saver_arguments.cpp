/*
 * Reads the screen saver's command line. The mode comes from the second character, and for a
 * preview the box handle comes from the decimal number after it.
 */
#include "screensaver/saver_arguments.h"

#include <cstdint>

SaverMode SaverModeFromArguments(const wchar_t* arguments)
{
    if (arguments == nullptr || arguments[0] == L'\0')
        return SaverMode::None;
    // The first character is not checked. With a one-character line, index 1 is the terminator,
    // which gives None.
    switch (arguments[1]) {
    case L'p':
    case L'P': return SaverMode::Preview;
    case L's':
    case L'S': return SaverMode::FullScreen;
    default: return SaverMode::None;
    }
}

static bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

HWND PreviewParentFromArguments(const wchar_t* arguments)
{
    if (SaverModeFromArguments(arguments) != SaverMode::Preview)
        return nullptr;
    const wchar_t* c = arguments + 2;
    while (IsBlank(*c))
        ++c;
    // A colon is taken here, with blanks allowed on either side of it.
    if (*c == L':')
        ++c;
    while (IsBlank(*c))
        ++c;
    if (*c < L'0' || *c > L'9')
        return nullptr;
    uintptr_t handle = 0;
    for (; *c >= L'0' && *c <= L'9'; ++c) {
        const uintptr_t digit = static_cast<uintptr_t>(*c - L'0');
        // This tests before multiplying that handle times 10 plus digit still fits, so the value
        // never wraps.
        if (handle > (UINTPTR_MAX - digit) / 10)
            return nullptr;
        handle = handle * 10 + digit;
    }
    while (IsBlank(*c))
        ++c;
    if (*c != L'\0')
        return nullptr;
    return reinterpret_cast<HWND>(handle);
}
