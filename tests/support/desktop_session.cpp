/*
 * Finds where the program leaves its wallpaper snapshot, and sets the session's desktop colour
 * through the shell and system-colour calls.
 */
#include "tests/support/desktop_session.h"

#include <shlobj.h>

std::wstring DocumentsFolder()
{
    wchar_t documents[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
    return documents;
}

std::wstring SnapshotPath()
{
    return DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp";
}

void SetDesktopColour(COLORREF colour)
{
    const INT element = COLOR_DESKTOP;
    SetSysColors(1, &element, &colour);
}
