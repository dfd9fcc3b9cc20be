/*
 * Keeps wallpaper trials and failure marks in the current user's registry. A trial is one value
 * under the program key holding the path, and each mark is a value named by the wallpaper's path
 * under the marks key. BeginWallpaperTrial records the trial in SwitchState and the registry, and
 * PassWallpaperTrial clears the mark and ends the trial. At start, MarkWallpaperLeftOnTrial turns
 * a leftover trial into a mark. FirstUnmarkedPosition walks catalog positions in a circle,
 * skipping marked ones.
 */
#include "packages/failed_wallpapers.h"

#include <windows.h>

#include <vector>

#include "settings/registry_text.h"
#include "settings/settings_store.h"

static const wchar_t TrialValue[] = L"WallpaperOnTrial";

void ForgetWallpaperTrial()
{
    // An absent value only makes the call fail, and the failure is ignored.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, ProgramKeyPath, TrialValue);
}

void BeginWallpaperTrial(SwitchState& switching, const std::wstring& path)
{
    // The in-memory trial is set even when the key cannot be opened; the trial then does not
    // outlive the process.
    switching.WallpaperOnTrial = true;
    switching.TrialPath = path;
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
    switching.TrialPath.clear();
    ForgetWallpaperTrial();
}

void PassWallpaperTrial(SwitchState& switching)
{
    if (!switching.WallpaperOnTrial)
        return;
    // The mark is cleared before ending, since ending clears TrialPath.
    ClearWallpaperMark(switching.TrialPath);
    EndWallpaperTrial(switching);
}

std::wstring MarkWallpaperLeftOnTrial()
{
    std::wstring path;
    HKEY program = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ProgramKeyPath, 0, KEY_READ, &program) == ERROR_SUCCESS) {
        ReadWholeRegistryText(program, TrialValue, path);
        RegCloseKey(program);
    }
    // With no trial value, path stays empty and MarkWallpaper does nothing.
    MarkWallpaper(path);
    ForgetWallpaperTrial();
    return path;
}

void MarkWallpaper(const std::wstring& path)
{
    if (path.empty())
        return;
    HKEY marks = OpenOrCreateKey(HKEY_CURRENT_USER, FailedWallpapersKeyPath);
    if (marks == nullptr)
        return;
    const DWORD one = 1;
    // Only the value's presence matters, since WallpaperMarked accepts any type.
    RegSetValueExW(marks, path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
    RegCloseKey(marks);
}

void PruneWallpaperMarks()
{
    HKEY marks = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, FailedWallpapersKeyPath, 0, KEY_READ | KEY_SET_VALUE, &marks) != ERROR_SUCCESS)
        return;
    DWORD longest = 0;
    RegQueryInfoKeyW(marks, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                     nullptr);
    // Values are deleted after enumerating, because deleting during it would shift the indices.
    std::vector<std::wstring> gone;
    std::vector<wchar_t> name(longest + 1);
    for (DWORD index = 0;; ++index) {
        // length is reset on each pass, because the call replaces it with the name's length.
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumValueW(marks, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring path(name.data(), length);
        // Only a file known to be gone: a drive that is away keeps its marks.
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
            (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND))
            gone.push_back(path);
    }
    for (const std::wstring& path : gone)
        RegDeleteValueW(marks, path.c_str());
    RegCloseKey(marks);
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
        // Example: with count 5, position 4 and positions 4 and 5 marked, both are refused, and
        // the walk wraps to 1 and returns it.
        if (!marked(at))
            return at;
        at = at == count ? 1 : at + 1;
    }
    return 0;
}

int FirstUnmarkedWallpaper(const WallpaperCatalog& catalog, int position)
{
    return FirstUnmarkedPosition(position, static_cast<int>(catalog.Wallpapers.size()), [&](int at) {
        // Positions are 1-based, while Wallpapers is 0-based.
        return WallpaperMarked(catalog.Wallpapers[static_cast<size_t>(at) - 1].Path);
    });
}
