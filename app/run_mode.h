#pragma once
#include "app/shell_state.h"

// Only the second character of the argument string counts: "-a", "/a" and
// "xa" all mean autostart.
RunMode RunModeFromArguments(const wchar_t* arguments);

// 0 when the version could not be read, 1 up to major version 5, 2 above.
unsigned char OsGenerationFromVersion(bool versionRead, DWORD majorVersion);

// The system can span one wallpaper picture over several monitors: Windows
// 8 (6.2) and later.
bool SystemSpansWallpaper(bool versionRead, DWORD majorVersion, DWORD minorVersion);
