/*
 * Loads the program's options from the registry under HKEY_CURRENT_USER at start and writes them
 * back at exit; a few values are also written at once. LoadSettings checks the install path and
 * settles the wallpaper, then reads the options key value by value through ReadOption, which
 * writes each missing default back immediately. The autostart and screen-saver flags come from the
 * system's own keys instead. The Loaded flag that LoadSettings sets last is what lets SaveSettings
 * write, so a load that stopped for want of a wallpaper never overwrites the stored options.
 * New-wallpaper marks live under their own key, one value per mesh path.
 */
#include "settings/settings_store.h"

#include <cwchar>
#include <shlwapi.h>
#include <string>

#include "settings/program_folder.h"
#include "settings/registry_text.h"
#include "settings/settings_text.h"
#include "settings/system_registration.h"

// Used in memory when FontColor or FontSize was missing; the texts written back in that case ("-1"
// and "90") differ from these until SaveSettings stores the values in use.
static const DWORD DefaultFontColor = 0xFF008080;
static const int DefaultFontSize = 70;
// The camera interval of the first-start tour; FinishFirstStart replaces it with
// FirstStartDoneInterval.
static const float FirstStartInterval = 0.134f;
static const float FirstStartDoneInterval = 2.0f;

// An option as read: its text, and whether it came from the registry (true) or is the default
// (false).
struct OptionText {
    std::wstring Text;
    bool Present;
};

// A missing value (absent, unreadable or over its limit) gets its default
// written back at once.
static OptionText ReadOption(HKEY key, const wchar_t* name, size_t limit, const wchar_t* defaultText)
{
    // limit + 1 characters, so a text of exactly limit characters still keeps its null; building
    // the result from c_str() drops the unused padding.
    std::wstring buffer(limit + 1, L'\0');
    if (ReadRegistryText(key, name, limit, &buffer[0], buffer.size()))
        return {buffer.c_str(), true};
    WriteRegistryText(key, name, defaultText);
    return {defaultText, false};
}

// A stored folder that still exists is kept as it is: a start from
// anywhere else (a copy, a launcher) leaves the installation's value alone.
static void CheckInstallPath(HKEY programKey)
{
    std::wstring path;
    // A null program key fails the read and makes the write return, so nothing happens without the
    // key.
    if (ReadWholeRegistryText(programKey, L"Path", path) && PathFileExistsW(path.c_str()))
        return;
    WriteRegistryText(programKey, L"Path", ProgramFolder().c_str());
}

// The wallpaper to start with: the stored one while its file exists, else
// the fallback. False when no wallpaper was stored and none was found either.
static bool LoadWallpaperPath(HKEY programKey, const std::wstring& fallback, std::wstring& path)
{
    path = fallback;
    std::wstring stored;
    // Nothing stored: the fallback counts only if it names an existing file, and it is then stored
    // so the next start finds it.
    if (!ReadWholeRegistryText(programKey, L"PathToLastWp", stored)) {
        if (fallback.empty() || !PathFileExistsW(fallback.c_str()))
            return false;
        WriteRegistryText(programKey, L"PathToLastWp", fallback.c_str());
        return true;
    }
    // A stored path whose file is gone is left in the registry, and path stays the fallback for
    // this run.
    if (PathFileExistsW(stored.c_str()))
        path = stored;
    return true;
}

static bool EqualIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    return lstrcmpiW(a, b) == 0;
}

static void ReadAutostartState(AppSettings& settings)
{
    settings.StartWithWindows = false;
    settings.StartInShutdownMode = false;
    HKEY run = nullptr;
    // Autostart is read from the user's Run key with read access only; both flags stay false when
    // that key cannot be opened.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, KEY_READ, &run) != ERROR_SUCCESS)
        return;
    std::wstring command;
    if (ReadWholeRegistryText(run, L"Skyvane", command)) {
        settings.StartWithWindows = true;
        // Shutdown mode is told apart from a normal autostart only by the command's last character
        // being 'z'.
        settings.StartInShutdownMode = !command.empty() && command.back() == L'z';
    }
    RegCloseKey(run);
}

// The registration the options dialog writes is the short path of the
// screen saver; on a system with 8.3 names that is "...\\DRIFTG~1.SCR".
static bool IsOurScreenSaver(const wchar_t* chosen)
{
    const std::wstring ours = ScreensaverPath();
    if (!ours.empty() && EqualIgnoringCase(chosen, ours.c_str()))
        return true;
    return EqualIgnoringCase(chosen, ClassicScreensaverPath().c_str());
}

static void ReadScreenSaverState(AppSettings& settings)
{
    settings.UseAsScreensaver = false;
    HKEY desktop = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DesktopKeyPath, 0, KEY_READ, &desktop) != ERROR_SUCCESS)
        return;
    std::wstring chosen;
    // Being the chosen screen saver is not enough: ScreenSaveActive must also read "1" (case
    // ignored) within 63 characters.
    if (ReadWholeRegistryText(desktop, L"SCRNSAVE.EXE", chosen) && IsOurScreenSaver(chosen.c_str())) {
        wchar_t active[64] = {};
        settings.UseAsScreensaver =
            ReadRegistryText(desktop, L"ScreenSaveActive", 63, active, 64) && EqualIgnoringCase(active, L"1");
    }
    RegCloseKey(desktop);
}

static StoredCamera ReadOptionsToCamera(HKEY options, AppSettings& s)
{
    // Each ReadOption call writes its default back when the value is missing, so after one load
    // every value below exists in the key.
    s.ShutSlowDown = FlagFromText(ReadOption(options, L"ShutSlowDown", 63, L"1").Text.c_str());
    s.AutoChangeW = IntegerFromText(ReadOption(options, L"AutoChangeW", 63, L"0").Text.c_str());
    // With the default "n" the tour is off and ChangeCamInterval keeps whatever it held; a leading
    // integer turns the tour on with that interval ("2.5" reads as 2).
    ChangeCamPosFromText(ReadOption(options, L"ChangeCamPos", 63, L"n").Text.c_str(), s.ChangeCamPos,
                         s.ChangeCamInterval);
    s.BorderRotate = FlagFromText(ReadOption(options, L"BorderRotate", 63, L"1").Text.c_str());
    s.CursorRotate = FlagFromText(ReadOption(options, L"CursorRotate", 63, L"0").Text.c_str());
    s.WhelEyesRotate = FlagFromText(ReadOption(options, L"WhelEyesRotate", 63, L"1").Text.c_str());
    s.WhelZoom = FlagFromText(ReadOption(options, L"WhelZoom", 63, L"1").Text.c_str());
    // The cast keeps only the low byte of the stored number.
    s.GraphicsQuality =
        static_cast<unsigned char>(IntegerFromText(ReadOption(options, L"GraphicsQuality", 63, L"1").Text.c_str()));
    s.MeshMode = FlagFromText(ReadOption(options, L"MeshMode", 63, L"0").Text.c_str());
    s.ShowFPS = FlagFromText(ReadOption(options, L"ShowFPS", 63, L"0").Text.c_str());
    s.DesktopLayer = DesktopLayerFromText(ReadOption(options, L"DesktopLayer", 31, L"auto").Text.c_str());
    s.MonitorLayout = MonitorLayoutFromText(ReadOption(options, L"MonitorLayout", 31, L"per").Text.c_str());
    StoredCamera camera;
    // RealFromText turns a non-finite text into 0, so a bad stored radius reads as 0 rather than
    // as the 8.0 default.
    camera.Radius = RealFromText(ReadOption(options, L"LastCamR", 31, L"8.0").Text.c_str());
    camera.Azimuth = RealFromText(ReadOption(options, L"LastCamA", 31, L"0.0").Text.c_str());
    camera.Elevation = RealFromText(ReadOption(options, L"LastCamB", 31, L"0.34").Text.c_str());
    return camera;
}

static void ReadCaptionOptions(HKEY options, AppSettings& s)
{
    s.UseCaptions = FlagFromText(ReadOption(options, L"UseCaptions", 15, L"1").Text.c_str());
    // lstrcpynW keeps at most 31 characters and a null, 32 in all.
    lstrcpynW(s.FontCaptions, ReadOption(options, L"FontCaptions", 63, L"Arial").Text.c_str(), 32);
    const OptionText color = ReadOption(options, L"FontColor", 63, L"-1");
    // A stored colour is the signed decimal that IntegerText wrote: 0xFF008080 is stored as
    // -16744320 and casts back to the same DWORD.
    s.FontColor = color.Present ? static_cast<DWORD>(IntegerFromText(color.Text.c_str())) : DefaultFontColor;
    const OptionText size = ReadOption(options, L"FontSize", 15, L"90");
    s.FontSize = size.Present ? IntegerFromText(size.Text.c_str()) : DefaultFontSize;
    s.LastWpIn = IntegerFromText(ReadOption(options, L"LastWpIn", 15, L"1").Text.c_str());
}

static void ReadRestOptions(HKEY options, AppSettings& s)
{
    s.PauseOnBattery = FlagFromText(ReadOption(options, L"PauseOnBattery", 15, L"0").Text.c_str());
    s.PauseOnEnergySaver = FlagFromText(ReadOption(options, L"PauseOnEnergySaver", 15, L"1").Text.c_str());
    s.PauseInRemoteSession = FlagFromText(ReadOption(options, L"PauseInRemoteSession", 15, L"1").Text.c_str());
}

// True on the first start after installation, which the value marks once.
static bool SetUpFirstStartTour(HKEY options, AppSettings& s)
{
    // Only the value's presence counts, so no data is read.
    if (RegQueryValueExW(options, L"FirstStart", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    s.ChangeCamInterval = FirstStartInterval;
    s.FirstStartTour = true;
    // Deleting the value makes the tour run on one start only.
    RegDeleteValueW(options, L"FirstStart");
    return true;
}

SettingsLoad LoadSettings(AppSettings& s, const std::wstring& fallbackWallpaper)
{
    SettingsLoad load;
    // The key may be null; every step below copes with that, and the reads then fall back to their
    // defaults.
    HKEY program = OpenOrCreateKey(HKEY_CURRENT_USER, ProgramKeyPath);
    CheckInstallPath(program);
    // Returning here leaves s.Loaded unset, so a later SaveSettings writes nothing.
    if (!LoadWallpaperPath(program, fallbackWallpaper, load.WallpaperPath)) {
        if (program != nullptr)
            RegCloseKey(program);
        load.NoWallpaper = true;
        return load;
    }
    lstrcpynW(s.Language, ReadOption(program, L"Language", 15, L"EN").Text.c_str(), 16);

    HKEY options = OpenOrCreateKey(HKEY_CURRENT_USER, OptionsKeyPath);
    // These two read the system's keys, not the options key, and reset their flags first.
    ReadAutostartState(s);
    ReadScreenSaverState(s);
    load.Camera = ReadOptionsToCamera(options, s);
    ReadCaptionOptions(options, s);
    ReadRestOptions(options, s);
    // Last of the reads, so its interval overrides the one that ChangeCamPos gave above.
    load.FirstStart = SetUpFirstStartTour(options, s);

    if (options != nullptr)
        RegCloseKey(options);
    if (program != nullptr)
        RegCloseKey(program);
    // Set only after every read, so SaveSettings never writes a half-read set.
    s.Loaded = true;
    return load;
}

void FinishFirstStart(AppSettings& s)
{
    s.FirstStartTour = false;
    // Only the flag and the interval change; ChangeCamPos is left as it is.
    s.ChangeCamInterval = FirstStartDoneInterval;
}

static void Write(HKEY key, const wchar_t* name, const std::wstring& text)
{
    WriteRegistryText(key, name, text.c_str());
}

void SaveSettings(const AppSettings& s, const wchar_t* currentWallpaperPath, const StoredCamera& camera)
{
    if (!s.Loaded)
        return;
    HKEY program = OpenOrCreateKey(HKEY_CURRENT_USER, ProgramKeyPath);
    CheckInstallPath(program);
    // Every value is written whole on each save; a key that could not be opened makes its writes
    // return silently.
    Write(program, L"PathToLastWp", currentWallpaperPath);
    Write(program, L"Language", s.Language);

    HKEY options = OpenOrCreateKey(HKEY_CURRENT_USER, OptionsKeyPath);
    Write(options, L"ShutSlowDown", FlagText(s.ShutSlowDown));
    Write(options, L"AutoChangeW", AutoChangeWText(s.AutoChangeW));
    // ChangeCamPosText keeps only the first character of the interval's text, so 2.0 is stored as
    // "2".
    Write(options, L"ChangeCamPos", ChangeCamPosText(s.ChangeCamPos, s.ChangeCamInterval));
    Write(options, L"BorderRotate", FlagText(s.BorderRotate));
    Write(options, L"CursorRotate", FlagText(s.CursorRotate));
    Write(options, L"WhelEyesRotate", FlagText(s.WhelEyesRotate));
    Write(options, L"WhelZoom", FlagText(s.WhelZoom));
    Write(options, L"GraphicsQuality", GraphicsQualityText(s.GraphicsQuality));
    Write(options, L"MeshMode", FlagText(s.MeshMode));
    Write(options, L"ShowFPS", FlagText(s.ShowFPS));
    Write(options, L"DesktopLayer", DesktopLayerText(s.DesktopLayer));
    Write(options, L"MonitorLayout", MonitorLayoutText(s.MonitorLayout));

    // RealText writes six decimals: a radius of 8.0 is stored as "8.000000".
    Write(options, L"LastCamR", RealText(camera.Radius));
    Write(options, L"LastCamA", RealText(camera.Azimuth));
    Write(options, L"LastCamB", RealText(camera.Elevation));

    Write(options, L"UseCaptions", FlagText(s.UseCaptions));
    Write(options, L"FontCaptions", s.FontCaptions);
    Write(options, L"FontColor", IntegerText(static_cast<int>(s.FontColor)));
    Write(options, L"FontSize", IntegerText(s.FontSize));
    Write(options, L"LastWpIn", IntegerText(s.LastWpIn));

    Write(options, L"PauseOnBattery", FlagText(s.PauseOnBattery));
    Write(options, L"PauseOnEnergySaver", FlagText(s.PauseOnEnergySaver));
    Write(options, L"PauseInRemoteSession", FlagText(s.PauseInRemoteSession));

    if (options != nullptr)
        RegCloseKey(options);
    if (program != nullptr)
        RegCloseKey(program);
}

void StoreLastWallpaper(const wchar_t* meshPath)
{
    HKEY program = OpenOrCreateKey(HKEY_CURRENT_USER, ProgramKeyPath);
    if (program == nullptr)
        return;
    WriteRegistryText(program, L"PathToLastWp", meshPath);
    RegCloseKey(program);
}

void MarkNewWallpaper(const wchar_t* meshPath)
{
    HKEY marks = OpenOrCreateKey(HKEY_CURRENT_USER, NewWallpapersKeyPath);
    if (marks == nullptr)
        return;
    // The value is named by the mesh path and holds an empty text; TakeNewWallpaperMark finds it
    // by name alone.
    WriteRegistryText(marks, meshPath, L"");
    RegCloseKey(marks);
    // Drops any failure mark for the same path; when there is none, the call fails and the failure
    // is ignored.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, FailedWallpapersKeyPath, meshPath);
}

bool TakeNewWallpaperMark(const wchar_t* meshPath)
{
    HKEY marks = nullptr;
    // KEY_SET_VALUE is the access RegDeleteValueW needs; when the key cannot be opened, there is
    // no mark.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, NewWallpapersKeyPath, 0, KEY_SET_VALUE, &marks) != ERROR_SUCCESS)
        return false;
    // The deletion is the test itself: a second call for the same path finds nothing and returns
    // false.
    const bool marked = RegDeleteValueW(marks, meshPath) == ERROR_SUCCESS;
    RegCloseKey(marks);
    return marked;
}
