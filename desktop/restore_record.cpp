/*
 * Keeps the user's desktop look in the registry and gives it back. RecordOfDesktop gathers the
 * colour, wallpaper path, tile and style texts and slideshow interval. WriteRestoreRecord and
 * KeepUsersDesktop each empty their own key, then write those values plus one last value of their
 * own. ReadRecordFrom reads either key back and reports whether every value was there.
 * GiveBackFromRecord sets the colour, layout texts, interval and wallpaper again, drops the
 * layered style from ProgMan when the record says so, and redraws the desktop.
 */
#include "desktop/restore_record.h"

#include <cwchar>
#include <string>

#include "settings/registry_text.h"
#include "settings/settings_text.h"

static const wchar_t DesktopKeyPath[] = L"Control Panel\\Desktop";
static const wchar_t SlideshowKeyPath[] = L"Control Panel\\Personalization\\Desktop Slideshow";

static void ReadSlideshowInterval(wchar_t (&text)[16])
{
    // A missing value leaves `text` untouched. Ten digits at most fit within the 16 characters.
    DWORD interval = 0;
    DWORD size = sizeof(interval);
    if (RegGetValueW(HKEY_CURRENT_USER, SlideshowKeyPath, L"Interval", RRF_RT_REG_DWORD, nullptr, &interval, &size) ==
        ERROR_SUCCESS)
        lstrcpynW(text, std::to_wstring(interval).c_str(), 16);
}

static void GiveSlideshowIntervalBack(const wchar_t* text)
{
    // Empty text means no interval was read, so the user's current value stands.
    if (text[0] == L'\0')
        return;
    HKEY slideshow = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SlideshowKeyPath, 0, KEY_WRITE, &slideshow) != ERROR_SUCCESS)
        return;
    // The text is read as decimal; text that is not a number writes 0.
    const DWORD interval = wcstoul(text, nullptr, 10);
    RegSetValueExW(slideshow, L"Interval", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&interval), sizeof(interval));
    RegCloseKey(slideshow);
}

// Values in the order they are written; a record holds all of them.
static const wchar_t* const RecordValues[] = {L"DesktopColour", L"Wallpaper", L"TileWallpaper", L"WallpaperStyle",
                                              L"SlideshowInterval"};
static const wchar_t ProgManLayeredValue[] = L"ProgManLayered";
static const wchar_t SnapshotValue[] = L"Snapshot";

// These values are written in the order RecordValues lists them.
static void WriteRecordValues(HKEY key, const RestoreRecord& record)
{
    WriteRegistryText(key, L"DesktopColour", IntegerText(static_cast<int>(record.DesktopColour)).c_str());
    WriteRegistryText(key, L"Wallpaper", record.Wallpaper.c_str());
    WriteRegistryText(key, L"TileWallpaper", record.TileWallpaper);
    WriteRegistryText(key, L"WallpaperStyle", record.WallpaperStyle);
    WriteRegistryText(key, L"SlideshowInterval", record.SlideshowInterval);
}

std::wstring CurrentWallpaper()
{
    // The call says nothing of the length it needs: a path that fills the
    // buffer may have been cut, so the buffer grows until one does not.
    for (size_t capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
        std::wstring path(capacity, L'\0');
        if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, static_cast<UINT>(capacity), &path[0], 0))
            return std::wstring();
        const size_t length = wcsnlen(path.c_str(), capacity);
        // A spare slot beyond the terminator proves the path was not cut. At capacity 260, length
        // 258 returns, while length 259 tries again with 520.
        if (length + 1 < capacity) {
            path.resize(length);
            return path;
        }
    }
    return std::wstring();
}

RestoreRecord RecordOfDesktop(COLORREF userColour, bool progManLayered)
{
    RestoreRecord record;
    record.DesktopColour = userColour;
    record.Wallpaper = CurrentWallpaper();
    HKEY desktop = nullptr;
    // If the key cannot be opened, the layout texts keep what the record started with.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DesktopKeyPath, 0, KEY_READ, &desktop) == ERROR_SUCCESS) {
        ReadRegistryText(desktop, L"TileWallpaper", 15, record.TileWallpaper, 16);
        ReadRegistryText(desktop, L"WallpaperStyle", 15, record.WallpaperStyle, 16);
        RegCloseKey(desktop);
    }
    ReadSlideshowInterval(record.SlideshowInterval);
    record.ProgManLayered = progManLayered;
    return record;
}

// The key, emptied of any record written before.
static HKEY EmptiedKey(const wchar_t* keyPath)
{
    // Deleting the key first means values from an earlier record never mix with this one.
    RegDeleteKeyW(HKEY_CURRENT_USER, keyPath);
    return OpenOrCreateKey(HKEY_CURRENT_USER, keyPath);
}

void WriteRestoreRecord(const RestoreRecord& record)
{
    HKEY key = EmptiedKey(RestoreKeyPath);
    // When the key can be neither opened nor made, nothing is written.
    if (key == nullptr)
        return;
    WriteRecordValues(key, record);
    WriteRegistryText(key, ProgManLayeredValue, FlagText(record.ProgManLayered).c_str());
    RegCloseKey(key);
}

void KeepUsersDesktop(const RestoreRecord& record, const std::wstring& snapshot)
{
    HKEY key = EmptiedKey(UsersDesktopKeyPath);
    if (key == nullptr)
        return;
    WriteRecordValues(key, record);
    WriteRegistryText(key, SnapshotValue, snapshot.c_str());
    RegCloseKey(key);
}

static bool ReadRecordFrom(const wchar_t* keyPath, const wchar_t* lastValue, RestoreRecord& record)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool complete = true;
    for (const wchar_t* name : RecordValues)
        complete = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS && complete;
    complete = RegQueryValueExW(key, lastValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS && complete;
    wchar_t colour[16] = {};
    wchar_t layered[4] = {};
    // Values are read even when the record is incomplete, so whatever is present is still given to
    // the caller.
    ReadRegistryText(key, L"DesktopColour", 15, colour, 16);
    ReadWholeRegistryText(key, L"Wallpaper", record.Wallpaper);
    ReadRegistryText(key, L"TileWallpaper", 15, record.TileWallpaper, 16);
    ReadRegistryText(key, L"WallpaperStyle", 15, record.WallpaperStyle, 16);
    ReadRegistryText(key, L"SlideshowInterval", 15, record.SlideshowInterval, 16);
    ReadRegistryText(key, ProgManLayeredValue, 3, layered, 4);
    RegCloseKey(key);
    record.DesktopColour = static_cast<COLORREF>(IntegerFromText(colour));
    // Only text beginning with '1' counts as layered.
    record.ProgManLayered = layered[0] == L'1';
    return complete;
}

bool ReadRestoreRecord(RestoreRecord& record)
{
    return ReadRecordFrom(RestoreKeyPath, ProgManLayeredValue, record);
}

bool ReadUsersDesktop(RestoreRecord& record)
{
    return ReadRecordFrom(UsersDesktopKeyPath, SnapshotValue, record);
}

void DeleteRestoreRecord()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, RestoreKeyPath);
}

static void RestoreLayoutValue(HKEY desktop, const wchar_t* name, const wchar_t* text)
{
    // Empty text means the value was never read, so the user's present value is left as it is.
    if (text[0] != L'\0')
        WriteRegistryText(desktop, name, text);
}

void GiveBackFromRecord(const RestoreRecord& record)
{
    const INT element = COLOR_DESKTOP;
    const COLORREF colour = record.DesktopColour;
    // SetSysColors puts the colour back for the running session at once.
    SetSysColors(1, &element, &colour);
    HKEY desktop = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DesktopKeyPath, 0, KEY_WRITE, &desktop) == ERROR_SUCCESS) {
        RestoreLayoutValue(desktop, L"TileWallpaper", record.TileWallpaper);
        RestoreLayoutValue(desktop, L"WallpaperStyle", record.WallpaperStyle);
        RegCloseKey(desktop);
    }
    GiveSlideshowIntervalBack(record.SlideshowInterval);
    // The call needs a writable buffer, so the record's path is copied.
    std::wstring wallpaper = record.Wallpaper;
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, &wallpaper[0], SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    HWND progMan = FindWindowW(L"ProgMan", nullptr);
    // The layered style is removed only when the record says it was set and ProgMan is found.
    if (record.ProgManLayered && progMan != nullptr)
        SetWindowLongW(progMan, GWL_EXSTYLE, GetWindowLongW(progMan, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    // The root desktop window and its children are redrawn so the colour and picture show at once.
    RedrawWindow(GetDesktopWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
