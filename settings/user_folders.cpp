#include "settings/user_folders.h"

#include <windows.h>
#include <shlobj.h>

std::wstring UserProductFolder()
{
    wchar_t documents[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
        return std::wstring();
    return std::wstring(documents) + L"\\Skyvane";
}

std::wstring UserWallpapersFolder()
{
    const std::wstring product = UserProductFolder();
    return product.empty() ? product : product + L"\\Wallpapers";
}

bool CreateFolderPath(const std::wstring& path)
{
    std::wstring folder = path;
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    if (folder.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const int made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS;
}
