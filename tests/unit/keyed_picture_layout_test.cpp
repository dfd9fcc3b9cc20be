/*
 * Tests two layout rules for the desktop picture. KeyedPictureCopies cuts the desktop rectangle
 * into copies; each copy is a From rectangle, relative to the desktop's corner, and a To point in
 * the picture. The test samples the desktop on a grid and checks that each point falls in exactly
 * one copy, at the expected place. UserPictureOnMonitor turns a picture size plus style and tile
 * strings into the rectangles where the picture is drawn on one monitor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/keyed_picture.h"

namespace {

// Gives a remainder that is never negative, since % keeps the dividend's sign: -1024 by 2304 gives
// -1024, and adding 2304 gives 1280.
LONG Remainder(LONG value, LONG by)
{
    return ((value % by) + by) % by;
}

// Renders a rectangle as left,top-right,bottom for failure messages.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Every point of the desktop lands once in the picture, where the system
// takes it from: spanned, at its place from the desktop's corner; tiled,
// at its screen position modulo the picture's size (tiles start at the
// primary's top left, the screen origin).
TEST(KeyedPicture, EveryPartOfTheDesktopLandsWhereTheSystemLaysIt)
{
    // When tiled, a desktop that reaches left of or above the screen origin wraps round the
    // picture's edge. Each axis that does so splits in two, so one such axis gives 2 copies and
    // both give 4.
    const struct {
        const char* Name;
        RECT Desktop;
        size_t Copies;  // tiled; spanned is always one
    } cases[] = {
        {"second right of the primary", {0, 0, 2304, 768}, 1},
        {"second left of the primary", {-1024, 0, 1280, 768}, 2},
        {"second above the primary", {0, -1080, 1920, 720}, 2},
        {"left of and above the primary", {-1024, -100, 1280, 720}, 4},
    };
    for (const auto& c : cases) {
        for (const bool spanned : {true, false}) {
            const std::string name = std::string(c.Name) + (spanned ? ", spanned" : ", tiled");
            const std::vector<PictureCopy> copies = KeyedPictureCopies(c.Desktop, spanned);
            EXPECT_EQ(spanned ? 1u : c.Copies, copies.size()) << name;
            const LONG width = c.Desktop.right - c.Desktop.left;
            const LONG height = c.Desktop.bottom - c.Desktop.top;
            LONG area = 0;
            for (const PictureCopy& copy : copies)
                area += (copy.From.right - copy.From.left) * (copy.From.bottom - copy.From.top);
            // Together with the single hit for each sampled point, the summed area rules out
            // copies that overlap or leave gaps.
            EXPECT_EQ(width * height, area) << name << ": the whole picture, once";
            for (LONG y = c.Desktop.top; y < c.Desktop.bottom; y += 97)
                for (LONG x = c.Desktop.left; x < c.Desktop.right; x += 89) {
                    const POINT drawn = {x - c.Desktop.left, y - c.Desktop.top};
                    // Tiled, a point lands at its screen position modulo the desktop size: x =
                    // -1024 with width 2304 lands at 1280.
                    const POINT wanted = spanned ? drawn : POINT{Remainder(x, width), Remainder(y, height)};
                    int found = 0;
                    for (const PictureCopy& copy : copies)
                        if (PtInRect(&copy.From, drawn)) {
                            ++found;
                            // A copy moves its From rectangle so that From's top left lands at To,
                            // keeping the point's offset inside From.
                            EXPECT_EQ(wanted.x, copy.To.x + drawn.x - copy.From.left) << name << " at " << x << "," << y;
                            EXPECT_EQ(wanted.y, copy.To.y + drawn.y - copy.From.top) << name << " at " << x << "," << y;
                        }
                    EXPECT_EQ(1, found) << name << " at " << x << "," << y;
                }
        }
    }
    // An empty desktop yields no copies.
    EXPECT_TRUE(KeyedPictureCopies({0, 0, 0, 0}, true).empty());
}

TEST(KeyedPicture, TheUsersPictureLiesOnAMonitorAsTheirLayoutHasIt)
{
    const RECT second = {1280, 0, 2304, 768};  // 1024x768
    const SIZE wide = {1000, 500};
    // Fitted scales by the smaller ratio of 1024/1000 and 768/500, which is 1.024, giving 1024 by
    // 512 set 128 down. Filled scales by the larger ratio, 1.536, giving 1536 by 768, which starts
    // 256 left of the monitor at 1024. Centred leaves (1024-1000)/2 = 12 and (768-500)/2 = 134.
    // Tiled lays 1000 by 500 tiles from the origin, so the tiles at x 1000 and 2000 and y 0 and
    // 500 reach the monitor.
    const struct {
        const char* Name;
        SIZE Picture;
        const wchar_t* Style;
        const wchar_t* Tile;
        std::vector<RECT> Places;
    } cases[] = {
        {"stretched", wide, L"2", L"0", {second}},
        {"spanned: stretched to each monitor", wide, L"22", L"0", {second}},
        {"an unknown style: stretched", wide, L"7", L"0", {second}},
        {"no style at all: stretched", wide, L"", L"", {second}},
        {"fitted: whole, bands above and below", wide, L"6", L"0", {{1280, 128, 2304, 640}}},
        {"filled: covers, cut at the sides", wide, L"10", L"0", {{1024, 0, 2560, 768}}},
        {"centred at its own size", wide, L"0", L"0", {{1292, 134, 2292, 634}}},
        {"tiled from the screen origin",
         wide,
         L"0",
         L"1",
         {{1000, 0, 2000, 500}, {2000, 0, 3000, 500}, {1000, 500, 2000, 1000}, {2000, 500, 3000, 1000}}},
        {"a tiny tile is stretched rather than drawn thousands of times", {4, 4}, L"0", L"1", {second}},
        {"no picture", {0, 0}, L"2", L"0", {}},
    };
    for (const auto& c : cases) {
        // The places are compared index by index, so their order counts: tiles come row by row,
        // left to right.
        const std::vector<RECT> places = UserPictureOnMonitor(c.Picture, second, c.Style, c.Tile);
        ASSERT_EQ(c.Places.size(), places.size()) << c.Name;
        for (size_t i = 0; i < places.size(); ++i)
            EXPECT_TRUE(EqualRect(&places[i], &c.Places[i]) != FALSE)
                << c.Name << ": got " << Text(places[i]) << ", want " << Text(c.Places[i]);
    }
}

}  // namespace
