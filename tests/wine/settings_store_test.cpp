// The settings store against the real (Wine) registry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/program_settings.h"
#include "app/skyvane_state.h"
#include "settings/program_folder.h"
#include "settings/settings_store.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

// Runs the settings load and save routines against the registry and checks what they write back,
// what they read into g_app and which notices they raise. SetUp gives each test an empty Skyvane
// registry, fresh program state and a scratch program folder holding the language files and one
// minimal wallpaper file, listed as the only wallpaper. TearDown clears the registry again and
// checks that the number of message boxes seen matches expectedNotices_. Table-driven tests repeat
// that reset inside their loops, so each case starts from an empty registry. The last test also
// writes the system's Run and Desktop keys, so it saves and restores the screen saver values it
// changes.
class SettingsStore : public ::testing::Test {
protected:
    // The wallpaper file gets a minimal text header and is listed as the only wallpaper. That
    // makes it the one the load keeps when no stored path points to an existing file.
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        ResetSkyvaneState();
        folder_ = MakeScratchFolder(L"settings");
        SetProgramFolder(folder_);
        CopyLanguageFiles(folder_);
        wallpaper_ = folder_ + L"\\First.skvw";
        WriteTextFile(wallpaper_, "xof 0303txt 0032\n");
        ListOnlyWallpaper(wallpaper_);
    }
    void TearDown() override
    {
        ClearSkyvaneRegistry();
        // A notice nobody expected is pressed away, but counts against the test.
        EXPECT_EQ(expectedNotices_, boxes_.Seen().size());
    }

    std::wstring folder_;
    std::wstring wallpaper_;
    MessageBoxWatcher boxes_;
    // A test that expects message boxes, such as the missing-language notice, raises this;
    // otherwise any box fails the teardown check.
    size_t expectedNotices_ = 0;
};

TEST_F(SettingsStore, EmptyRegistryGetsEveryDefaultWrittenAndUsed)
{
    // Loading from an empty registry both writes each default back and takes it into use. The
    // table lists the texts written.
    LoadProgramSettings();

    const struct {
        const wchar_t* Key;
        const wchar_t* Name;
        std::wstring Text;
    } written[] = {
        {ProgramKey, L"Path", folder_},
        {ProgramKey, L"PathToLastWp", wallpaper_},
        {ProgramKey, L"Language", L"EN"},
        {OptionsKey, L"ShutSlowDown", L"1"},
        {OptionsKey, L"AutoChangeW", L"0"},
        {OptionsKey, L"ChangeCamPos", L"n"},
        {OptionsKey, L"BorderRotate", L"1"},
        {OptionsKey, L"CursorRotate", L"0"},
        {OptionsKey, L"WhelEyesRotate", L"1"},
        {OptionsKey, L"WhelZoom", L"1"},
        {OptionsKey, L"GraphicsQuality", L"1"},
        {OptionsKey, L"MeshMode", L"0"},
        {OptionsKey, L"ShowFPS", L"0"},
        {OptionsKey, L"DesktopLayer", L"auto"},
        {OptionsKey, L"MonitorLayout", L"per"},
        {OptionsKey, L"LastCamR", L"8.0"},
        {OptionsKey, L"LastCamA", L"0.0"},
        {OptionsKey, L"LastCamB", L"0.34"},
        {OptionsKey, L"UseCaptions", L"1"},
        {OptionsKey, L"FontCaptions", L"Arial"},
        {OptionsKey, L"FontColor", L"-1"},
        {OptionsKey, L"FontSize", L"90"},
        {OptionsKey, L"LastWpIn", L"1"},
        {OptionsKey, L"PauseOnBattery", L"0"},
        {OptionsKey, L"PauseOnEnergySaver", L"1"},
        {OptionsKey, L"PauseInRemoteSession", L"1"},
    };
    for (const auto& w : written)
        EXPECT_EQ(Narrow(w.Text), Narrow(RegistryText(w.Key, w.Name))) << Narrow(w.Name);
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"FirstStart"));

    const AppSettings& s = g_app.settings;
    EXPECT_TRUE(s.ShutSlowDown);
    EXPECT_FALSE(s.ChangeCamPos);
    EXPECT_EQ(1, s.GraphicsQuality);
    // A missing FontColor or FontSize gets -1 and 90 written but teal and 70 used.
    // StoredTextsReadAsValues shows that the same texts, when already stored, are read as white
    // and 90.
    EXPECT_EQ(0xFF008080u, s.FontColor) << "\"-1\" is written, teal is used";
    EXPECT_EQ(70, s.FontSize) << "\"90\" is written, 70 is used";
    EXPECT_EQ(1, s.LastWpIn);
    EXPECT_STREQ(L"Arial", s.FontCaptions);
    EXPECT_STREQ(L"EN", s.Language);
    EXPECT_FALSE(s.FirstStartTour);
    EXPECT_EQ(DesktopLayerSetting::Auto, s.DesktopLayer);
    EXPECT_FALSE(s.PauseOnBattery);
    EXPECT_TRUE(s.PauseOnEnergySaver);
    EXPECT_TRUE(s.PauseInRemoteSession);
    EXPECT_EQ(MonitorLayoutSetting::PerMonitor, s.MonitorLayout);
    EXPECT_FLOAT_EQ(8.0f, g_app.camera.Radius);
    EXPECT_FLOAT_EQ(0.34f, g_app.camera.Elevation);
    // The position comes from radius 8 and elevation 0.34 at azimuth 0: x = 8 cos 0.34 ≈ 7.54, y =
    // 8 sin 0.34 ≈ 2.67 and z = 0.
    EXPECT_NEAR(8.0 * std::cos(0.34), g_app.camera.Position.x, 1e-5);
    EXPECT_NEAR(8.0 * std::sin(0.34), g_app.camera.Position.y, 1e-5);
    EXPECT_NEAR(0.0, g_app.camera.Position.z, 1e-6);
}

TEST_F(SettingsStore, FirstSaveWritesTheValuesInUse)
{
    LoadProgramSettings();
    SaveProgramSettings();
    // -16744320 is 0xFF008080 read as a signed 32-bit number (4278222976 - 4294967296). So the
    // save writes the colour in use, not the -1 the load wrote, and floats go out with six
    // decimals.
    EXPECT_EQ("-16744320", Narrow(RegistryText(OptionsKey, L"FontColor")));
    EXPECT_EQ("70", Narrow(RegistryText(OptionsKey, L"FontSize")));
    EXPECT_EQ("8.000000", Narrow(RegistryText(OptionsKey, L"LastCamR")));
    EXPECT_EQ("0.000000", Narrow(RegistryText(OptionsKey, L"LastCamA")));
    EXPECT_EQ("0.340000", Narrow(RegistryText(OptionsKey, L"LastCamB")));
    EXPECT_EQ("n", Narrow(RegistryText(OptionsKey, L"ChangeCamPos")));
    EXPECT_EQ(Narrow(wallpaper_), Narrow(RegistryText(ProgramKey, L"PathToLastWp")));
}

TEST_F(SettingsStore, NothingIsSavedBeforeALoad)
{
    // A save with no load before it leaves both keys without these values.
    SaveProgramSettings();
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"FontColor"));
    EXPECT_FALSE(RegistryValueExists(ProgramKey, L"PathToLastWp"));
}

TEST_F(SettingsStore, StoredTextsReadAsValues)
{
    const AppSettings& s = g_app.settings;
    // The cases pin the parsing rules. Flags are on when empty or "yes" but off for "0", "00" and
    // "0x1". Whole numbers read the leading integer, so " -5x" is -5 and "abc" is 0. "1,5" stops
    // at the comma. ChangeCamPos is off for "no" but on for a number, with 2.5 cut to 2 minutes.
    // Layer and layout names ignore case, and unknown names fall back to auto and per-monitor.
    const struct {
        const wchar_t* Name;
        const wchar_t* Text;
        std::function<bool()> Holds;
        const char* Expected;
    } cases[] = {
        {L"ShutSlowDown", L"", [&] { return s.ShutSlowDown; }, "empty flag is on"},
        {L"ShutSlowDown", L"yes", [&] { return s.ShutSlowDown; }, "yes is on"},
        {L"ShutSlowDown", L"0", [&] { return !s.ShutSlowDown; }, "0 is off"},
        {L"ShutSlowDown", L"00", [&] { return !s.ShutSlowDown; }, "00 is off"},
        {L"ShutSlowDown", L"0x1", [&] { return !s.ShutSlowDown; }, "0x1 is off"},
        {L"AutoChangeW", L"abc", [&] { return s.AutoChangeW == 0; }, "abc reads 0"},
        {L"AutoChangeW", L" -5x", [&] { return s.AutoChangeW == -5; }, "\" -5x\" reads -5"},
        {L"LastCamR", L"8", [&] { return g_app.camera.Radius == 8.0f; }, "8 reads 8.0"},
        {L"LastCamR", L"1,5", [&] { return g_app.camera.Radius == 1.0f; }, "1,5 reads 1.0"},
        {L"ChangeCamPos", L"no", [&] { return !s.ChangeCamPos; }, "no is off"},
        {L"ChangeCamPos", L"0", [&] { return s.ChangeCamPos && s.ChangeCamInterval == 0.0f; }, "0 is on, 0 min"},
        {L"ChangeCamPos", L"2.5", [&] { return s.ChangeCamPos && s.ChangeCamInterval == 2.0f; }, "2.5 is 2 min"},
        {L"GraphicsQuality", L"3", [&] { return s.GraphicsQuality == 3; }, "quality 3"},
        {L"FontColor", L"-1", [&] { return s.FontColor == 0xFFFFFFFFu; }, "stored -1 is white"},
        {L"FontSize", L"90", [&] { return s.FontSize == 90; }, "stored 90 is used"},
        {L"DesktopLayer", L"Behind-Icons",
         [&] { return s.DesktopLayer == DesktopLayerSetting::BehindIcons; }, "a layer named in any case"},
        {L"DesktopLayer", L"24h2", [&] { return s.DesktopLayer == DesktopLayerSetting::Win24H2; }, "24h2"},
        {L"DesktopLayer", L"windows 10", [&] { return s.DesktopLayer == DesktopLayerSetting::Auto; },
         "an unknown text means auto"},
        {L"PauseOnBattery", L"1", [&] { return s.PauseOnBattery; }, "rest on battery"},
        {L"PauseOnEnergySaver", L"0", [&] { return !s.PauseOnEnergySaver; }, "no rest for the energy saver"},
        {L"PauseInRemoteSession", L"0", [&] { return !s.PauseInRemoteSession; }, "no rest in a remote session"},
        {L"MonitorLayout", L"Span", [&] { return s.MonitorLayout == MonitorLayoutSetting::Span; }, "span"},
        {L"MonitorLayout", L"primary", [&] { return s.MonitorLayout == MonitorLayoutSetting::Primary; }, "primary"},
        {L"MonitorLayout", L"mirror", [&] { return s.MonitorLayout == MonitorLayoutSetting::PerMonitor; },
         "an unknown text means per"},
    };
    // Each case starts from an empty registry and fresh state, so only the one stored value
    // differs from the defaults.
    for (const auto& c : cases) {
        ClearSkyvaneRegistry();
        ResetSkyvaneState();
        ListOnlyWallpaper(wallpaper_);
        SetRegistryText(OptionsKey, c.Name, c.Text);
        LoadProgramSettings();
        EXPECT_TRUE(c.Holds()) << Narrow(c.Name) << ": " << c.Expected;
        EXPECT_EQ(Narrow(c.Text), Narrow(RegistryText(OptionsKey, c.Name))) << "a present value is not rewritten";
    }
}

TEST_F(SettingsStore, TextOverItsReadLimitCountsAsMissing)
{
    const struct {
        const wchar_t* Key;
        const wchar_t* Name;
        size_t Length;  // one over the limit
        const wchar_t* Default;
    } cases[] = {
        {ProgramKey, L"Language", 16, L"EN"},
        {OptionsKey, L"ShutSlowDown", 64, L"1"},
        {OptionsKey, L"LastCamR", 32, L"8.0"},
        {OptionsKey, L"UseCaptions", 16, L"1"},
        {OptionsKey, L"FontColor", 64, L"-1"},
    };
    for (const auto& c : cases) {
        ClearSkyvaneRegistry();
        ResetSkyvaneState();
        ListOnlyWallpaper(wallpaper_);
        // Each text is one character over its limit, so the limits are 15, 63, 31, 15 and 63
        // characters. The over-long text is treated as missing and overwritten with the default.
        SetRegistryText(c.Key, c.Name, std::wstring(c.Length, L'0'));
        LoadProgramSettings();
        EXPECT_EQ(Narrow(c.Default), Narrow(RegistryText(c.Key, c.Name))) << Narrow(c.Name);
    }
    EXPECT_EQ(0xFF008080u, g_app.settings.FontColor) << "the over-long FontColor uses the default colour";

    // At the limit the text is kept.
    ClearSkyvaneRegistry();
    ResetSkyvaneState();
    ListOnlyWallpaper(wallpaper_);
    // Language at its 15-character limit is kept as read. FontCaptions at 63 characters is read in
    // full but held to 31 characters in the setting.
    SetRegistryText(ProgramKey, L"Language", std::wstring(15, L'Q'));
    SetRegistryText(OptionsKey, L"FontCaptions", std::wstring(63, L'F'));
    LoadProgramSettings();
    EXPECT_EQ(std::wstring(15, L'Q'), std::wstring(g_app.settings.Language));
    // No language file exists for this name, so the load raises one notice, and setting
    // expectedNotices_ lets TearDown accept it.
    expectedNotices_ = 1;
    ASSERT_TRUE(boxes_.WaitForCount(1, 5000)) << "a language without its file is told";
    EXPECT_EQ(L"Catn't find *language*.ini file", boxes_.Seen()[0].Text);
    EXPECT_EQ(std::wstring(31, L'F'), std::wstring(g_app.settings.FontCaptions)) << "cut to its 31 characters";
}

TEST_F(SettingsStore, TextStoredWithoutTerminatingNullReadsTheSame)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, OptionsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const wchar_t text[] = {L'3', L'5'};
    // sizeof(text) is 4 bytes, the two characters with no terminating null, and the load still
    // reads 35.
    RegSetValueExW(key, L"FontSize", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
    RegCloseKey(key);
    LoadProgramSettings();
    EXPECT_EQ(35, g_app.settings.FontSize);
}

TEST_F(SettingsStore, FirstStartSetsUpTheQuickTourOnce)
{
    SetRegistryText(OptionsKey, L"FirstStart", L"whatever");
    // The tour's reference time is set 120000 before the frame clock: 500000 - 120000 = 380000.
    g_app.frame.FrameClock = 500000;
    LoadProgramSettings();
    EXPECT_TRUE(g_app.settings.FirstStartTour);
    EXPECT_FLOAT_EQ(0.134f, g_app.settings.ChangeCamInterval);
    EXPECT_FALSE(g_app.settings.ChangeCamPos) << "the flag stays as read";
    // The first start shortens the tour's moves to 8000 and its captions to 7000 and removes
    // FirstStart, so the following load sees an ordinary start with a 30000 move.
    EXPECT_EQ(8000u, g_app.tour.MoveDuration);
    EXPECT_EQ(7000u, g_app.tour.CaptionDuration);
    EXPECT_EQ(500000u - 120000u, g_app.tour.TourReferenceTime);
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"FirstStart"));

    ResetSkyvaneState();
    ListOnlyWallpaper(wallpaper_);
    LoadProgramSettings();
    EXPECT_FALSE(g_app.settings.FirstStartTour) << "the next start is an ordinary one";
    EXPECT_EQ(30000u, g_app.tour.MoveDuration);
}

TEST_F(SettingsStore, SaveDuringACameraMoveStoresTheMomentaryPosition)
{
    LoadProgramSettings();
    g_app.tour.TourMoving = true;
    // While TourMoving is set, the save derives the stored values from Position. r = sqrt(0 + 25 +
    // 9) = 5.830952, the point at x = 0 on the negative z side gives -pi/2, and the elevation is
    // the angle whose sine is 5 / 5.830952, which is 1.030377.
    g_app.camera.Position = D3DXVECTOR3(0.0f, 5.0f, -3.0f);
    SaveProgramSettings();
    EXPECT_EQ("5.830952", Narrow(RegistryText(OptionsKey, L"LastCamR")));
    EXPECT_EQ("-1.570796", Narrow(RegistryText(OptionsKey, L"LastCamA"))) << "azimuth stays in -pi..pi";
    EXPECT_EQ("1.030377", Narrow(RegistryText(OptionsKey, L"LastCamB")));
}

TEST_F(SettingsStore, StoredWallpaperWinsOnlyWhileItsFileExists)
{
    const std::wstring other = folder_ + L"\\Other.skvw";
    WriteTextFile(other, "xof 0303txt 0032\n");
    SetRegistryText(ProgramKey, L"PathToLastWp", other);
    LoadProgramSettings();
    // An existing file named by PathToLastWp becomes the current wallpaper. For a missing file the
    // first listed wallpaper stays, and the next save replaces the stale path.
    EXPECT_EQ(Narrow(other), Narrow(g_app.CurrentWallpaperPath));

    ResetSkyvaneState();
    ListOnlyWallpaper(wallpaper_);
    SetRegistryText(ProgramKey, L"PathToLastWp", folder_ + L"\\Gone.skvw");
    LoadProgramSettings();
    EXPECT_EQ(Narrow(wallpaper_), Narrow(g_app.CurrentWallpaperPath)) << "the menu's first wallpaper stays";
    SaveProgramSettings();
    EXPECT_EQ(Narrow(wallpaper_), Narrow(RegistryText(ProgramKey, L"PathToLastWp")));
}

TEST_F(SettingsStore, InstallPathIsRewrittenWhenItsFolderIsGone)
{
    SetRegistryText(ProgramKey, L"Path", L"C:\\no\\such\\folder");
    LoadProgramSettings();
    // A Path naming a missing folder is replaced by the program folder, while one naming another
    // existing folder is left as stored.
    EXPECT_EQ(Narrow(folder_), Narrow(RegistryText(ProgramKey, L"Path")));

    const std::wstring elsewhere = MakeScratchFolder(L"settings-elsewhere");
    SetProgramFolder(folder_);
    SetRegistryText(ProgramKey, L"Path", elsewhere);
    ResetSkyvaneState();
    ListOnlyWallpaper(wallpaper_);
    LoadProgramSettings();
    EXPECT_EQ(Narrow(elsewhere), Narrow(RegistryText(ProgramKey, L"Path"))) << "an existing folder is kept";
}

TEST_F(SettingsStore, AutostartAndScreenSaverStatesComeFromTheSystemsKeys)
{
    const wchar_t runKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const wchar_t desktopKey[] = L"Control Panel\\Desktop";
    // The system's screen saver values are read first so they can be put back after the cases. The
    // "<missing>" text marks a value that was absent, and that value is deleted again.
    const std::wstring savedSaver = RegistryText(desktopKey, L"SCRNSAVE.EXE");
    const std::wstring savedActive = RegistryText(desktopKey, L"ScreenSaveActive");
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring ours = std::wstring(system) + L"\\driftg~1.scr";

    // In these cases any Run value, even an empty one, means starting with Windows, and a Run text
    // ending in -z means shutdown mode. The screen saver is this program for the system-folder
    // path with ScreenSaveActive "1", but not with "0" or with another saver.
    const struct {
        const wchar_t* Run;  // null: no Run value
        std::wstring Saver;
        const wchar_t* Active;
        bool StartWithWindows, StartInShutdownMode, UseAsScreensaver;
    } cases[] = {
        {nullptr, L"C:\\other.scr", L"1", false, false, false},
        {L"\"C:\\Skyvane\\Skyvane.exe\" -a", ours, L"1", true, false, true},
        {L"\"C:\\Skyvane\\Skyvane.exe\" -z", ours, L"0", true, true, false},
        {L"", L"C:\\other.scr", L"1", true, false, false},
    };
    for (const auto& c : cases) {
        ClearSkyvaneRegistry();
        ResetSkyvaneState();
        ListOnlyWallpaper(wallpaper_);
        if (c.Run != nullptr)
            SetRegistryText(runKey, L"Skyvane", c.Run);
        SetRegistryText(desktopKey, L"SCRNSAVE.EXE", c.Saver);
        SetRegistryText(desktopKey, L"ScreenSaveActive", c.Active);
        LoadProgramSettings();
        const std::string name = c.Run ? Narrow(c.Run) : "no Run value";
        EXPECT_EQ(c.StartWithWindows, g_app.settings.StartWithWindows) << name;
        EXPECT_EQ(c.StartInShutdownMode, g_app.settings.StartInShutdownMode) << name;
        EXPECT_EQ(c.UseAsScreensaver, g_app.settings.UseAsScreensaver) << name << " " << Narrow(c.Saver);
    }
    // The Skyvane values left by the last case are cleared before the desktop values are restored.
    ClearSkyvaneRegistry();
    if (savedSaver == L"<missing>")
        DeleteRegistryValue(desktopKey, L"SCRNSAVE.EXE");
    else
        SetRegistryText(desktopKey, L"SCRNSAVE.EXE", savedSaver);
    if (savedActive == L"<missing>")
        DeleteRegistryValue(desktopKey, L"ScreenSaveActive");
    else
        SetRegistryText(desktopKey, L"ScreenSaveActive", savedActive);
}

}  // namespace
