// What Skyvane is about to change of the user's desktop, kept in the
// registry while it holds the desktop, so that the desktop can be given
// back after a run that did not end well (a crash, a kill).
#pragma once
#include <windows.h>

static const wchar_t RestoreKeyPath[] = L"Software\\Skyvane\\Restore";
// The user's own desktop as it was before Skyvane first changed it, kept
// for good (the uninstaller puts it back) and never written over.
static const wchar_t UsersDesktopKeyPath[] = L"Software\\Skyvane\\UserDesktop";

struct RestoreRecord {
    COLORREF DesktopColour = 0;
    wchar_t Wallpaper[MAX_PATH] = {};
    wchar_t TileWallpaper[16] = {};
    wchar_t WallpaperStyle[16] = {};
    wchar_t SlideshowInterval[16] = {};  // milliseconds; "" where the system has none
    bool ProgManLayered = false;
};

// The desktop as it is now, before Skyvane takes it: the user's colour is
// given, since the system's may already be the layer's key colour.
RestoreRecord RecordOfDesktop(COLORREF userColour, bool progManLayered);

void WriteRestoreRecord(const RestoreRecord& record);

// Keeps `record` as the user's own desktop, once: nothing is written while
// such a record exists, nor when the wallpaper is already Skyvane's
// snapshot (`snapshot`), which is no picture of the user's. The snapshot's
// path is kept beside it, so the uninstaller gives the user's back only
// while the snapshot is still the wallpaper.
void KeepUsersDesktopOnce(const RestoreRecord& record, const wchar_t* snapshot);
// False when there is none (the last run gave everything back).
bool ReadRestoreRecord(RestoreRecord& record);
// The user's own desktop as KeepUsersDesktopOnce kept it; false when none was.
bool ReadUsersDesktop(RestoreRecord& record);
void DeleteRestoreRecord();

// Gives the desktop back as the record has it: colour, wallpaper picture and
// layout values, and a plain "ProgMan" (found by class) when it was made layered.
void GiveBackFromRecord(const RestoreRecord& record);
