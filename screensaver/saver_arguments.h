#pragma once
#include <windows.h>

enum class SaverMode { None, Preview, FullScreen };

// The second character of the arguments: p or P, s or S; anything else
// (/c, an empty line) asks for nothing.
SaverMode SaverModeFromArguments(const wchar_t* arguments);

// The preview box of "/p <handle>" (or "/p:<handle>"): the handle in
// decimal, as wide as a pointer (64 bits on 64-bit Windows). Null when no
// number follows the switch, when the number does not fit a handle, or
// when anything but blanks comes after it.
HWND PreviewParentFromArguments(const wchar_t* arguments);
