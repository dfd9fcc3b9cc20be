#include "desktop/restore_record.h"

#include <cwchar>
#include <string>

#include "settings/registry_text.h"
#include "settings/settings_text.h"

static const wchar_t DesktopKeyPath[] = L"Control Panel\\Desktop";
static const wchar_t SlideshowKeyPath[] = L"Control Panel\\Personalization\\Desktop Slideshow";

static void ReadSlideshowInterval(wchar_t (&text)[16])
{
    DWORD interval = 0;
    DWORD size = sizeof(interval);
    if (RegGetValueW(HKEY_CURRENT_USER, SlideshowKeyPath, L"Interval", RRF_RT_REG_DWORD, nullptr, &interval, &size) ==
        ERROR_SUCCESS)
        lstrcpynW(text, std::to_wstring(interval).c_str(), 16);
}

static void GiveSlideshowIntervalBack(const wchar_t* text)
{
    if (text[0] == L'\0')
        return;
    HKEY slideshow = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SlideshowKeyPath, 0, KEY_WRITE, &slideshow) != ERROR_SUCCESS)
        return;
    const DWORD interval = wcstoul(text, nullptr, 10);
    RegSetValueExW(slideshow, L"Interval", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&interval), sizeof(interval));
    RegCloseKey(slideshow);
}

static void WriteRecordValues(HKEY key, const RestoreRecord& record)
{
    WriteRegistryText(key, L"DesktopColour", IntegerText(static_cast<int>(record.DesktopColour)).c_str());
    WriteRegistryText(key, L"Wallpaper", record.Wallpaper);
    WriteRegistryText(key, L"TileWallpaper", record.TileWallpaper);
    WriteRegistryText(key, L"WallpaperStyle", record.WallpaperStyle);
    WriteRegistryText(key, L"SlideshowInterval", record.SlideshowInterval);
}

RestoreRecord RecordOfDesktop(COLORREF userColour, bool progManLayered)
{
    RestoreRecord record;
    record.DesktopColour = userColour;
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, record.Wallpaper, 0);
    HKEY desktop = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DesktopKeyPath, 0, KEY_READ, &desktop) == ERROR_SUCCESS) {
        ReadRegistryText(desktop, L"TileWallpaper", 15, record.TileWallpaper, 16);
        ReadRegistryText(desktop, L"WallpaperStyle", 15, record.WallpaperStyle, 16);
        RegCloseKey(desktop);
    }
    ReadSlideshowInterval(record.SlideshowInterval);
    record.ProgManLayered = progManLayered;
    return record;
}

void WriteRestoreRecord(const RestoreRecord& record)
{
    HKEY key = OpenOrCreateKey(HKEY_CURRENT_USER, RestoreKeyPath);
    if (key == nullptr)
        return;
    WriteRecordValues(key, record);
    WriteRegistryText(key, L"ProgManLayered", FlagText(record.ProgManLayered).c_str());
    RegCloseKey(key);
}

void KeepUsersDesktopOnce(const RestoreRecord& record, const wchar_t* snapshot)
{
    HKEY existing = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, UsersDesktopKeyPath, 0, KEY_READ, &existing) == ERROR_SUCCESS) {
        RegCloseKey(existing);
        return;
    }
    if (lstrcmpiW(record.Wallpaper, snapshot) == 0)
        return;
    HKEY key = OpenOrCreateKey(HKEY_CURRENT_USER, UsersDesktopKeyPath);
    if (key == nullptr)
        return;
    WriteRecordValues(key, record);
    WriteRegistryText(key, L"Snapshot", snapshot);
    RegCloseKey(key);
}

static bool ReadRecordFrom(const wchar_t* keyPath, RestoreRecord& record)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    wchar_t colour[16] = {};
    wchar_t layered[4] = {};
    // Without its colour the record is not one this program wrote whole.
    const bool complete = ReadRegistryText(key, L"DesktopColour", 15, colour, 16);
    ReadRegistryText(key, L"Wallpaper", MAX_PATH - 1, record.Wallpaper, MAX_PATH);
    ReadRegistryText(key, L"TileWallpaper", 15, record.TileWallpaper, 16);
    ReadRegistryText(key, L"WallpaperStyle", 15, record.WallpaperStyle, 16);
    ReadRegistryText(key, L"SlideshowInterval", 15, record.SlideshowInterval, 16);
    ReadRegistryText(key, L"ProgManLayered", 3, layered, 4);
    RegCloseKey(key);
    record.DesktopColour = static_cast<COLORREF>(IntegerFromText(colour));
    record.ProgManLayered = layered[0] == L'1';
    return complete;
}

bool ReadRestoreRecord(RestoreRecord& record)
{
    return ReadRecordFrom(RestoreKeyPath, record);
}

bool ReadUsersDesktop(RestoreRecord& record)
{
    return ReadRecordFrom(UsersDesktopKeyPath, record);
}

void DeleteRestoreRecord()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, RestoreKeyPath);
}

static void RestoreLayoutValue(HKEY desktop, const wchar_t* name, const wchar_t* text)
{
    if (text[0] != L'\0')
        WriteRegistryText(desktop, name, text);
}

void GiveBackFromRecord(const RestoreRecord& record)
{
    const INT element = COLOR_DESKTOP;
    const COLORREF colour = record.DesktopColour;
    SetSysColors(1, &element, &colour);
    HKEY desktop = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DesktopKeyPath, 0, KEY_WRITE, &desktop) == ERROR_SUCCESS) {
        RestoreLayoutValue(desktop, L"TileWallpaper", record.TileWallpaper);
        RestoreLayoutValue(desktop, L"WallpaperStyle", record.WallpaperStyle);
        RegCloseKey(desktop);
    }
    GiveSlideshowIntervalBack(record.SlideshowInterval);
    wchar_t wallpaper[MAX_PATH];
    lstrcpynW(wallpaper, record.Wallpaper, MAX_PATH);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wallpaper, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    HWND progMan = FindWindowW(L"ProgMan", nullptr);
    if (record.ProgManLayered && progMan != nullptr)
        SetWindowLongW(progMan, GWL_EXSTYLE, GetWindowLongW(progMan, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    RedrawWindow(GetDesktopWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
