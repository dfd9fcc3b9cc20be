/*
 * Reads the start mode from the command line and sorts the system by its version.
 */
#include "app/run_mode.h"

RunMode RunModeFromArguments(const wchar_t* arguments)
{
    // A string shorter than two characters is a normal start. The first character is never looked
    // at.
    if (arguments == nullptr || arguments[0] == L'\0' || arguments[1] == L'\0')
        return RunMode::Normal;
    switch (arguments[1]) {
    case L'a': return RunMode::Autostart;
    case L'z': return RunMode::AutostartShutdown;
    case L's': return RunMode::ScreenSaver;
    default: return RunMode::Normal;
    }
}

bool SystemSpansWallpaper(bool versionRead, DWORD majorVersion, DWORD minorVersion)
{
    // Version 6.1 gives false; 6.2 and 10.0 give true. A version that could not be read is always
    // false.
    return versionRead && (majorVersion > 6 || (majorVersion == 6 && minorVersion >= 2));
}

unsigned char OsGenerationFromVersion(bool versionRead, DWORD majorVersion)
{
    if (!versionRead)
        return 0;
    return majorVersion <= 5 ? 1 : 2;
}
