// The classic layer's picture over several monitors, written for real and
// read back as the system reads a wallpaper: the key colour over the
// primary, the user's own picture (drawn through GDI+, which the program
// loads only here) and colour over the other monitor.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/keyed_picture.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

const COLORREF Key = RGB(0x22, 0x22, 0x22);
const COLORREF UsersColour = RGB(30, 90, 150);
const COLORREF Upper = RGB(0xC8, 0x28, 0x28), Lower = RGB(0x28, 0xA0, 0x28);

TEST(KeyedPicture, KeyOverThePrimaryAndTheUsersPictureAndColourOverTheOtherMonitor)
{
    const std::wstring folder = MakeScratchFolder(L"keyed-picture");
    // The user's picture: its upper half one colour, its lower half another.
    const std::wstring usersPicture = folder + L"\\users.bmp";
    WriteBmp(usersPicture, 64, 48, 24, false,
             [](int row) { return row < 24 ? Upper : Lower; });
    // A 640x360 primary, and a 320x240 monitor right of it: below that one
    // lies desktop that no monitor shows.
    const std::vector<DisplayMonitor> monitors = {{{0, 0, 640, 360}, true}, {{640, 0, 960, 240}, false}};

    const struct {
        const char* Name;
        std::wstring Wallpaper;
        DWORD UpperSecond, LowerSecond;
    } cases[] = {
        {"the user's picture, stretched over the monitor", usersPicture, PixelOf(Upper), PixelOf(Lower)},
        {"a picture that cannot be read", folder + L"\\missing.bmp", PixelOf(UsersColour), PixelOf(UsersColour)},
        {"no picture", L"", PixelOf(UsersColour), PixelOf(UsersColour)},
    };
    for (const auto& each : cases) {
        RestoreRecord look;
        look.DesktopColour = UsersColour;
        look.Wallpaper = each.Wallpaper;
        lstrcpynW(look.WallpaperStyle, L"2", 16);
        lstrcpynW(look.TileWallpaper, L"0", 16);
        DeleteFileW(KeyedPicturePath().c_str());

        ASSERT_TRUE(WriteKeyedPicture(monitors, look, Key, true)) << each.Name;
        const Frame picture(KeyedPicturePath().c_str());
        ASSERT_TRUE(picture.Valid()) << each.Name;
        ASSERT_EQ(960u, picture.Width()) << each.Name;
        ASSERT_EQ(360u, picture.Height()) << each.Name;
        EXPECT_EQ(PixelOf(Key), picture.At(320, 180)) << each.Name << ": the primary";
        EXPECT_EQ(each.UpperSecond, picture.At(800, 50)) << each.Name << ": the other monitor's upper half";
        EXPECT_EQ(each.LowerSecond, picture.At(800, 190)) << each.Name << ": its lower half";
        EXPECT_EQ(PixelOf(UsersColour), picture.At(800, 300)) << each.Name << ": where no monitor is";
    }
    DeleteFileW(KeyedPicturePath().c_str());
}

}  // namespace
