#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/snapshot.h"
#include "packages/scene_switching.h"
#include "packages/wallpaper_catalog.h"

namespace {

TEST(SwitchingRules, AutomaticChangeGoesOnInMenuOrderAndWraps)
{
    const struct {
        int LastWpIn;
        int Count;
        int Next;
    } cases[] = {
        {5, 5, 1},   // past the last: back to the first
        {0, 5, 1},
        {-1, 5, 0},  // no item 0: the step finds no wallpaper
        {-2, 5, 1},  // far beyond the count when compared unsigned
        {2, 5, 3},
        {1, 1, 1},   // a single wallpaper wraps every time
        {1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Next, NextWallpaperPosition(c.LastWpIn, c.Count)) << "LastWpIn " << c.LastWpIn << " of " << c.Count;
}

TEST(SwitchingRules, PreviousWallpaperGoesBackInCatalogOrderAndWraps)
{
    const struct {
        int Position, Count, Previous;
    } cases[] = {
        {3, 5, 2},
        {1, 5, 5},   // before the first is the last
        {5, 5, 4},
        {1, 1, 1},   // a single wallpaper
        {0, 5, 1},   // out of range: the first
        {6, 5, 1},
        {-1, 5, 1},
        {1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Previous, PreviousWallpaperPosition(c.Position, c.Count)) << c.Position << " of " << c.Count;
}

TEST(SwitchingRules, AutomaticChangeIsDueAfterItsIntervalAcrossTheClockWrap)
{
    EXPECT_FALSE(AutoChangeDue(1000 + 180000, 1000, 3));
    EXPECT_TRUE(AutoChangeDue(1000 + 180001, 1000, 3));
    EXPECT_FALSE(AutoChangeDue(0x00000100u, 0xFFFFFF00u, 1)) << "512 ms across the wrap";
    EXPECT_TRUE(AutoChangeDue(0x0000EB00u, 0xFFFFFF00u, 1)) << "60160 ms across the wrap";
}

std::set<std::wstring> g_existing;
bool Exists(const wchar_t* path)
{
    return g_existing.count(path) != 0;
}

TEST(SwitchingRules, ScreenshotTakesTheLowestFreeNumber)
{
    g_existing = {L"F\\Screen_1.jpg", L"F\\Screen_3.jpg"};
    EXPECT_EQ(2, NextScreenshotNumber(L"F\\", Exists));
    g_existing.clear();
    EXPECT_EQ(1, NextScreenshotNumber(L"F\\", Exists));
    for (int n = 1; n <= 1024; ++n)
        g_existing.insert(L"F\\Screen_" + std::to_wstring(n) + L".jpg");
    EXPECT_EQ(0, NextScreenshotNumber(L"F\\", Exists)) << "all 1024 taken";
    g_existing.erase(L"F\\Screen_1024.jpg");
    EXPECT_EQ(1024, NextScreenshotNumber(L"F\\", Exists));
}

}  // namespace
