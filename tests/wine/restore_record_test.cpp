// The records of the user's desktop in the real registry: read only when
// written whole, whatever the length of the wallpaper's path.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/restore_record.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/test_paths.h"

namespace {

RestoreRecord SampleRecord(const std::wstring& wallpaper)
{
    RestoreRecord record;
    record.DesktopColour = RGB(30, 90, 150);
    record.Wallpaper = wallpaper;
    lstrcpynW(record.TileWallpaper, L"0", 16);
    lstrcpynW(record.WallpaperStyle, L"6", 16);
    lstrcpynW(record.SlideshowInterval, L"", 16);
    record.ProgManLayered = true;
    return record;
}

struct RecordKind {
    const char* Name;
    const wchar_t* KeyPath;
    std::vector<const wchar_t*> Values;  // in the order they are written
    void (*Write)(const RestoreRecord& record);
    bool (*Read)(RestoreRecord& record);
};

void WriteUsersDesktop(const RestoreRecord& record)
{
    KeepUsersDesktop(record, L"C:\\users\\me\\Documents\\Skyvane\\Wallpaper.bmp");
}

const RecordKind Kinds[] = {
    {"restore record", RestoreKeyPath,
     {L"DesktopColour", L"Wallpaper", L"TileWallpaper", L"WallpaperStyle", L"SlideshowInterval", L"ProgManLayered"},
     WriteRestoreRecord, ReadRestoreRecord},
    {"user's desktop", UsersDesktopKeyPath,
     {L"DesktopColour", L"Wallpaper", L"TileWallpaper", L"WallpaperStyle", L"SlideshowInterval", L"Snapshot"},
     WriteUsersDesktop, ReadUsersDesktop},
};

// A write cut short after its first `written` values: what a power cut or
// a kill in the middle of writing leaves.
TEST(RestoreRecord, CountsOnlyOnceItsLastValueIsWritten)
{
    for (const RecordKind& kind : Kinds) {
        for (size_t written = 0; written <= kind.Values.size(); ++written) {
            ClearSkyvaneRegistry();
            kind.Write(SampleRecord(L"C:\\Pictures\\holiday.bmp"));
            for (size_t value = written; value < kind.Values.size(); ++value)
                DeleteRegistryValue(kind.KeyPath, kind.Values[value]);
            RestoreRecord read;
            const bool whole = written == kind.Values.size();
            EXPECT_EQ(whole, kind.Read(read)) << kind.Name << " cut after " << written << " values";
            if (whole) {
                EXPECT_EQ("C:\\Pictures\\holiday.bmp", Narrow(read.Wallpaper)) << kind.Name;
                EXPECT_EQ(RGB(30, 90, 150), read.DesktopColour) << kind.Name;
                EXPECT_EQ("6", Narrow(read.WallpaperStyle)) << kind.Name;
            }
        }
    }
    ClearSkyvaneRegistry();
}

// Written by an older version, value by value in its own order, and a
// record written again over one that already holds other values.
TEST(RestoreRecord, OlderRecordsReadAndARewriteLeavesNothingOfTheOldOne)
{
    for (const RecordKind& kind : Kinds) {
        ClearSkyvaneRegistry();
        for (const wchar_t* name : kind.Values)
            SetRegistryText(kind.KeyPath, name, name == std::wstring(L"DesktopColour") ? L"255" : L"1");
        SetRegistryText(kind.KeyPath, L"Wallpaper", L"C:\\old.bmp");
        RestoreRecord read;
        EXPECT_TRUE(kind.Read(read)) << kind.Name << ": an older version's record";
        EXPECT_EQ("C:\\old.bmp", Narrow(read.Wallpaper)) << kind.Name;
        EXPECT_EQ(RGB(255, 0, 0), read.DesktopColour) << kind.Name;

        SetRegistryText(kind.KeyPath, L"Leftover", L"x");
        kind.Write(SampleRecord(L"C:\\new.bmp"));
        EXPECT_FALSE(RegistryValueExists(kind.KeyPath, L"Leftover")) << kind.Name << ": the key is emptied first";
        ASSERT_TRUE(kind.Read(read)) << kind.Name;
        EXPECT_EQ("C:\\new.bmp", Narrow(read.Wallpaper)) << kind.Name;
    }
    ClearSkyvaneRegistry();
}

TEST(RestoreRecord, AWallpaperPathPastMaxPathIsKeptWhole)
{
    const std::wstring longPath = L"\\\\?\\C:\\" + std::wstring(300, L'p') + L"\\holiday.bmp";
    for (const RecordKind& kind : Kinds) {
        ClearSkyvaneRegistry();
        kind.Write(SampleRecord(longPath));
        RestoreRecord read;
        ASSERT_TRUE(kind.Read(read)) << kind.Name;
        EXPECT_EQ(Narrow(longPath), Narrow(read.Wallpaper)) << kind.Name;
    }
    ClearSkyvaneRegistry();
}

}  // namespace
