#pragma once
#include <string>

#include "settings/app_settings.h"

// The program's registry keys under HKEY_CURRENT_USER.
static const wchar_t ProgramKeyPath[] = L"Software\\Skyvane";
static const wchar_t OptionsKeyPath[] = L"Software\\Skyvane\\Options";
// One value per wallpaper imported and not shown since, named by its mesh path.
static const wchar_t NewWallpapersKeyPath[] = L"Software\\Skyvane\\NewWallpapers";
// One value per wallpaper that ended a run or could not be loaded, named by
// its mesh path (packages/failed_wallpapers.h).
static const wchar_t FailedWallpapersKeyPath[] = L"Software\\Skyvane\\FailedWallpapers";

// The camera as stored between runs.
struct StoredCamera {
    float Radius = 0.0f;
    float Azimuth = 0.0f;
    float Elevation = 0.0f;
};

// What a load found besides the options themselves.
struct SettingsLoad {
    bool NoWallpaper = false;  // nothing stored and nothing found: the program cannot run
    StoredCamera Camera;       // where the camera was left
    bool FirstStart = false;   // the first start after installation: the short tour runs
    std::wstring WallpaperPath;  // the stored wallpaper while its file exists, else the fallback
};

// Reads every option, writing the default of each missing one back at
// once, and names the wallpaper to start with: the stored one while its
// file exists, else `fallbackWallpaper` (stored at once when nothing was).
// Without any wallpaper it stops early and says so; the settings then count
// as not loaded.
SettingsLoad LoadSettings(AppSettings& settings, const std::wstring& fallbackWallpaper);

// The first-start round is over: the tour moves every two minutes from now on.
void FinishFirstStart(AppSettings& settings);

// Writes the options in use back; nothing before a completed load.
void SaveSettings(const AppSettings& settings, const wchar_t* currentWallpaperPath, const StoredCamera& camera);

// A wallpaper shown on a command is stored at once as the one to start
// with; the rest of the settings wait for the exit.
void StoreLastWallpaper(const wchar_t* meshPath);

// The importer marks each wallpaper it writes; the first time the program
// shows one so marked, its camera starts at the wallpaper's first stop. A
// wallpaper of the same path that once failed is new too: its mark goes.
void MarkNewWallpaper(const wchar_t* meshPath);
// True once for a marked wallpaper: the mark is gone afterwards.
bool TakeNewWallpaperMark(const wchar_t* meshPath);
