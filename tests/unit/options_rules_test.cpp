// What the options dialog's list items stand for, both ways round.
#include <gtest/gtest.h>

#include "settings/language.h"
#include "settings/options_rules.h"

namespace {

// Only 0, 3, 10, 30 and 60 minutes have list items, 0 to 4 in that order. Any other value,
// negative or in between, gives -1, and the reverse mapping is checked only for values that have
// an item.
TEST(OptionsRules, AutoChangeItemsAndMinutes)
{
    const struct {
        int Minutes, Item;
    } cases[] = {{0, 0}, {3, 1}, {10, 2}, {30, 3}, {60, 4}, {5, -1}, {-3, -1}, {99, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.Item, AutoChangeItemOf(c.Minutes)) << c.Minutes;
        if (c.Item >= 0) {
            EXPECT_EQ(c.Minutes, AutoChangeMinutesOfItem(c.Item)) << c.Item;
        }
    }
}

// Intervals 1, 2 and 3 map to items 1 to 3, and 0 maps to item 4, not item 0. Items 0 and 4 both
// give an interval of 0, so a stored 0 reads back as item 4. Values off the list, such as 2.5,
// give -1.
TEST(OptionsRules, CameraItemsAndIntervals)
{
    const struct {
        float Interval;
        int Item;
    } cases[] = {{1.0f, 1}, {2.0f, 2}, {3.0f, 3}, {0.0f, 4}, {0.134f, -1}, {2.5f, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Item, CameraItemOf(c.Interval)) << c.Interval;
    EXPECT_EQ(0.0f, CameraIntervalOfItem(0)) << "off";
    EXPECT_EQ(0.0f, CameraIntervalOfItem(4)) << "without a pause";
    EXPECT_EQ(3.0f, CameraIntervalOfItem(3));
}

// Sizes run from 30 in steps of 10, so 70 is item 4 and 140 is item 11. Anything off that grid, or
// outside it, falls back to item 0 instead of -1, and every item's size maps back to the same
// item.
TEST(OptionsRules, FontSizesOnTheirGridAndOffIt)
{
    const struct {
        int Size, Item;
    } cases[] = {{30, 0}, {70, 4}, {140, 11}, {75, 0}, {20, 0}, {150, 0}, {-40, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Item, FontSizeItemOf(c.Size)) << c.Size;
    for (int item = 0; item < FontSizeItems; ++item)
        EXPECT_EQ(item, FontSizeItemOf(FontSizeOfItem(item)));
}

// A value finds an item only with an alpha byte of 0xFF and an exact match on the rest. The item
// index also picks the name, and ColourOfItem gives back the value the item came from.
TEST(OptionsRules, ColoursByNameAndValue)
{
    EXPECT_STREQ(L"Teal", ColourName(ColourItemOf(0xFF008080)));
    EXPECT_STREQ(L"White", ColourName(15));
    EXPECT_EQ(0xFFFF00FFu, ColourOfItem(ColourItemOf(0xFFFF00FF)));
    EXPECT_EQ(-1, ColourItemOf(0x00FFFFFF)) << "without alpha it is no list colour";
    EXPECT_EQ(-1, ColourItemOf(0xFF123456));
}

// Only the first two letters count, on either side, and a lower-case code still matches. A code
// shorter than two letters, or an empty one, never matches.
TEST(OptionsRules, LanguageCodesMatchByTheirFirstTwoLetters)
{
    const struct {
        const wchar_t* Code;
        const wchar_t* Language;
        bool Match;
    } cases[] = {
        {L"EN", L"EN", true}, {L"ENG", L"EN", true}, {L"EN", L"ENG", true}, {L"en", L"EN", true},
        {L"RU", L"EN", false}, {L"E", L"EN", false}, {L"", L"EN", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Match, LanguageCodeMatches(c.Code, c.Language)) << c.Code << " " << c.Language;
}

// The corner is the work area's left and top plus half the leftover size: (1280 - 600) / 2 = 340
// and (680 - 400) / 2 = 140 on the primary, and 1280 + 212 = 1492 on the monitor to its right.
// When the dialog is larger than the work area, the centred corner would fall left of or above it,
// so it moves to that edge instead. A 1400-wide dialog on a 1024-wide monitor starts at 1280, and
// a 900-tall one on 680 starts at 0.
TEST(OptionsRules, TheDialogIsCentredOnOneMonitorAndItsCornerStaysOnIt)
{
    const struct {
        const char* Name;
        RECT WorkArea;
        SIZE Dialog;
        POINT Place;
    } cases[] = {
        {"the primary, above its taskbar", {0, 0, 1280, 680}, {600, 400}, {340, 140}},
        {"a monitor right of the primary", {1280, 0, 2304, 768}, {600, 400}, {1492, 184}},
        {"a monitor left of the primary", {-1024, 0, 0, 768}, {600, 400}, {-812, 184}},
        {"a monitor above", {0, -1080, 1920, 0}, {600, 400}, {660, -740}},
        {"wider than the monitor: the left edge stays on it", {1280, 0, 2304, 768}, {1400, 500}, {1280, 134}},
        {"taller than the monitor: the caption stays on it", {0, 0, 1280, 680}, {600, 900}, {340, 0}},
    };
    for (const auto& c : cases) {
        const POINT place = DialogPlaceIn(c.WorkArea, c.Dialog);
        EXPECT_EQ(c.Place.x, place.x) << c.Name;
        EXPECT_EQ(c.Place.y, place.y) << c.Name;
    }
}

}  // namespace
