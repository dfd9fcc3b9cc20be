#include "packages/failed_wallpapers.h"

#include <windows.h>

#include "settings/registry_text.h"
#include "settings/settings_store.h"

static const wchar_t TrialValue[] = L"WallpaperOnTrial";

static void ForgetTrial()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, ProgramKeyPath, TrialValue);
}

void BeginWallpaperTrial(SwitchState& switching, const std::wstring& path)
{
    switching.WallpaperOnTrial = true;
    HKEY key = OpenOrCreateKey(HKEY_CURRENT_USER, ProgramKeyPath);
    if (key == nullptr)
        return;
    WriteRegistryText(key, TrialValue, path.c_str());
    RegCloseKey(key);
}

void EndWallpaperTrial(SwitchState& switching)
{
    if (!switching.WallpaperOnTrial)
        return;
    switching.WallpaperOnTrial = false;
    ForgetTrial();
}

std::wstring MarkWallpaperLeftOnTrial()
{
    wchar_t path[1024] = {};
    DWORD bytes = sizeof(path) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, ProgramKeyPath, TrialValue, RRF_RT_REG_SZ, nullptr, path, &bytes) !=
            ERROR_SUCCESS ||
        path[0] == L'\0') {
        ForgetTrial();
        return std::wstring();
    }
    HKEY marks = OpenOrCreateKey(HKEY_CURRENT_USER, FailedWallpapersKeyPath);
    if (marks != nullptr) {
        const DWORD one = 1;
        RegSetValueExW(marks, path, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
        RegCloseKey(marks);
    }
    ForgetTrial();
    return path;
}

bool WallpaperMarked(const std::wstring& path)
{
    return !path.empty() && RegGetValueW(HKEY_CURRENT_USER, FailedWallpapersKeyPath, path.c_str(), RRF_RT_ANY, nullptr,
                                         nullptr, nullptr) == ERROR_SUCCESS;
}

void ClearWallpaperMark(const std::wstring& path)
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, FailedWallpapersKeyPath, path.c_str());
}

int FirstUnmarkedPosition(int position, int count, const std::function<bool(int position)>& marked)
{
    if (position < 1 || position > count)
        return 0;
    int at = position;
    for (int tried = 0; tried < count; ++tried) {
        if (!marked(at))
            return at;
        at = at == count ? 1 : at + 1;
    }
    return 0;
}

int FirstUnmarkedWallpaper(const WallpaperCatalog& catalog, int position)
{
    return FirstUnmarkedPosition(position, static_cast<int>(catalog.Wallpapers.size()), [&](int at) {
        return WallpaperMarked(catalog.Wallpapers[static_cast<size_t>(at) - 1].Path);
    });
}
