// What Skyvane is about to change of the user's desktop, kept in the
// registry while it holds the desktop, so that the desktop can be given
// back after a run that did not end well (a crash, a kill).
#pragma once
#include <windows.h>

#include <string>

static const wchar_t RestoreKeyPath[] = L"Software\\Skyvane\\Restore";
// The user's own desktop as the user last had it, with a picture that is
// none of Skyvane's: kept for good (the uninstaller puts it back).
static const wchar_t UsersDesktopKeyPath[] = L"Software\\Skyvane\\UserDesktop";

struct RestoreRecord {
    COLORREF DesktopColour = 0;
    std::wstring Wallpaper;
    wchar_t TileWallpaper[16] = {};
    wchar_t WallpaperStyle[16] = {};
    wchar_t SlideshowInterval[16] = {};  // milliseconds; "" where the system has none
    bool ProgManLayered = false;
};

// The desktop as it is now, before Skyvane takes it: the user's colour is
// given, since the system's may already be the layer's key colour.
RestoreRecord RecordOfDesktop(COLORREF userColour, bool progManLayered);

// The desktop's wallpaper picture now, however long its path; "" for none.
std::wstring CurrentWallpaper();

// A record counts only with every one of its values there: the key is
// emptied before it is written, so a write cut short (a power cut, a kill)
// leaves a record that is read as none, never half of a new one mixed with
// the old. Records of older versions hold the same values and read alike.
void WriteRestoreRecord(const RestoreRecord& record);

// Keeps `record` as the user's own desktop, in place of the one kept
// before. The caller passes only a desktop whose picture is the user's,
// never one of Skyvane's. The snapshot's path (`snapshot`) is kept beside
// it, so the uninstaller gives the user's back only while the snapshot is
// still the wallpaper.
void KeepUsersDesktop(const RestoreRecord& record, const std::wstring& snapshot);
// False when there is none, or none written whole (the last run gave
// everything back, or was cut short while writing it).
bool ReadRestoreRecord(RestoreRecord& record);
// The user's own desktop as KeepUsersDesktop kept it; false when none was
// kept whole.
bool ReadUsersDesktop(RestoreRecord& record);
void DeleteRestoreRecord();

// Gives the desktop back as the record has it: colour, wallpaper picture and
// layout values, and a plain "ProgMan" (found by class) when it was made layered.
void GiveBackFromRecord(const RestoreRecord& record);
