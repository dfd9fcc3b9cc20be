// What Skyvane is about to change of the user's desktop, kept in the
// registry while it holds the desktop, so that the desktop can be given
// back after a run that did not end well (a crash, a kill).
#pragma once
#include <windows.h>

static const wchar_t RestoreKeyPath[] = L"Software\\Skyvane\\Restore";

struct RestoreRecord {
    COLORREF DesktopColour = 0;
    wchar_t Wallpaper[MAX_PATH] = {};
    wchar_t TileWallpaper[16] = {};
    wchar_t WallpaperStyle[16] = {};
    bool ProgManLayered = false;
};

// The desktop as it is now, before Skyvane takes it: the user's colour is
// given, since the system's may already be the layer's key colour.
RestoreRecord RecordOfDesktop(COLORREF userColour, bool progManLayered);

void WriteRestoreRecord(const RestoreRecord& record);
// False when there is none (the last run gave everything back).
bool ReadRestoreRecord(RestoreRecord& record);
void DeleteRestoreRecord();

// Gives the desktop back as the record has it: colour, wallpaper picture and
// layout values, and a plain "ProgMan" (found by class) when it was made layered.
void GiveBackFromRecord(const RestoreRecord& record);
