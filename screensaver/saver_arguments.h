#pragma once
#include <windows.h>

enum class SaverMode { None, Preview, FullScreen };

// The second character of the arguments: p or P, s or S; anything else
// (/c, an empty line) asks for nothing.
SaverMode SaverModeFromArguments(const wchar_t* arguments);

// The preview box: the number that begins at the first digit of the
// arguments; null when there is none.
HWND PreviewParentFromArguments(const wchar_t* arguments);
