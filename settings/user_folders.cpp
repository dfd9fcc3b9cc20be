/*
 * Builds the user's product and wallpaper folders from the shell's Documents folder, giving empty
 * text when Documents cannot be found, and creates folder paths when asked.
 */
#include "settings/user_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

std::wstring UserProductFolder()
{
    // The shell hands the folder over whole, however long a redirected or
    // synced Documents folder is.
    PWSTR documents = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)) && documents != nullptr &&
        documents[0] != L'\0')
        folder = std::wstring(documents) + L"\\Skyvane";
    // Runs whether or not the call succeeded; CoTaskMemFree accepts null.
    CoTaskMemFree(documents);
    return folder;
}

std::wstring UserWallpapersFolder()
{
    const std::wstring product = UserProductFolder();
    return product.empty() ? product : product + L"\\Wallpapers";
}

bool CreateFolderPath(const std::wstring& path)
{
    std::wstring folder = path;
    // "C:\A\\" is checked as "C:\A"; a text of only backslashes becomes empty and fails.
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    if (folder.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // An existing file of that name is a failure, an existing directory a success.
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const int made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS;
}
