#include "screensaver/saver_arguments.h"

#include <cstdlib>
#include <cwchar>

SaverMode SaverModeFromArguments(const wchar_t* arguments)
{
    if (arguments == nullptr || arguments[0] == L'\0')
        return SaverMode::None;
    switch (arguments[1]) {
    case L'p':
    case L'P': return SaverMode::Preview;
    case L's':
    case L'S': return SaverMode::FullScreen;
    default: return SaverMode::None;
    }
}

HWND PreviewParentFromArguments(const wchar_t* arguments)
{
    if (arguments == nullptr)
        return nullptr;
    wchar_t copy[128] = {};
    wcsncpy(copy, arguments, 127);
    const long handle = _wtol(copy + wcscspn(copy, L"0123456789"));
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle));
}
