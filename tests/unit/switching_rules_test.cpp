#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/snapshot.h"
#include "packages/failed_wallpapers.h"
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

// Wallpapers that ended a run are stepped over, wrapping round; the walk
// starts at the position it is given.
TEST(SwitchingRules, FirstUnmarkedPositionStepsOverMarkedWallpapers)
{
    const struct {
        int Position;
        int Count;
        std::set<int> Marked;
        int Found;
    } cases[] = {
        {2, 5, {}, 2},               // nothing marked: the position itself
        {2, 5, {2}, 3},
        {4, 5, {4, 5}, 1},           // on past the last, round to the first
        {3, 5, {1, 2, 3, 4, 5}, 0},  // every one marked
        {1, 1, {1}, 0},
        {1, 1, {}, 1},
        {0, 5, {}, 0},               // no position 0
        {6, 5, {}, 0},
        {1, 0, {}, 0},               // no wallpapers at all
    };
    for (const auto& c : cases) {
        std::set<int> asked;
        const int found = FirstUnmarkedPosition(c.Position, c.Count, [&](int at) {
            asked.insert(at);
            return c.Marked.count(at) != 0;
        });
        EXPECT_EQ(c.Found, found) << "from " << c.Position << " of " << c.Count;
        EXPECT_LE(asked.size(), static_cast<size_t>(c.Count > 0 ? c.Count : 0)) << "each asked at most once";
        for (int at : asked)
            EXPECT_TRUE(at >= 1 && at <= c.Count) << "asked about " << at;
    }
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
