// Sizes made for 96 dpi at the screen's scale.
#include <gtest/gtest.h>

#include <string>

#include "desktop/menu_bitmap.h"
#include "settings/screen_scale.h"

namespace {

struct SizeCase {
    int Size;
    UINT Dpi;
    int Expected;
};

// The size is scaled by Dpi/96 and rounded to the nearest pixel, with halves rounded up: 23 at 120
// dpi is 28.75, giving 29, and 10 at 72 dpi is 7.5, giving 8. A dpi of 0 leaves the size
// unchanged, and negative sizes scale too.
TEST(ScreenScale, SizesGrowWithTheDotsPerInchToTheNearestPixel)
{
    const SizeCase cases[] = {
        {23, 96, 23}, {23, 120, 29}, {23, 144, 35}, {23, 192, 46}, {70, 144, 105},
        {70, 192, 140}, {10, 72, 8}, {70, 0, 70}, {-16, 192, -32},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(c.Expected, ScaleForDpi(c.Size, c.Dpi)) << c.Size << " at " << c.Dpi << " dpi";
}

TEST(ScreenScale, RectanglesThatTouchKeepTouchingAtEveryScale)
{
    // Two group boxes side by side and a button under them, as laid out at 96 dpi.
    const RECT left = {9, 3, 297, 120};
    const RECT right = {297, 3, 612, 120};
    const RECT below = {9, 120, 612, 141};
    // Each coordinate is scaled on its own, so shared edges stay shared and scaling back to 96 dpi
    // restores the original rectangle.
    for (UINT dpi : {96u, 120u, 144u, 168u, 192u, 240u}) {
        const RECT l = ScaleRectForDpi(left, 96, dpi);
        const RECT r = ScaleRectForDpi(right, 96, dpi);
        const RECT b = ScaleRectForDpi(below, 96, dpi);
        EXPECT_EQ(l.right, r.left) << dpi;
        EXPECT_EQ(l.bottom, b.top) << dpi;
        EXPECT_EQ(ScaleForDpi(612, dpi), r.right) << dpi;
        const RECT back = ScaleRectForDpi(r, dpi, 96);
        EXPECT_TRUE(EqualRect(&back, &right)) << dpi << ": back at 96 dpi";
    }
}

struct BitmapCase {
    UINT Dpi;
    SIZE Expected;
};

TEST(ScreenScale, MenuPictureGrowsWithTheScale)
{
    const BitmapCase cases[] = {{96, {17, 10}}, {120, {21, 13}}, {144, {26, 15}}, {192, {34, 20}}, {288, {51, 30}}};
    for (const BitmapCase& c : cases) {
        // Each dimension is rounded like ScaleForDpi: 17 by 10 at 120 dpi is 21.25 by 12.5, giving
        // 21 by 13.
        const SIZE got = MenuBitmapSize({17, 10}, c.Dpi);
        EXPECT_EQ(c.Expected.cx, got.cx) << c.Dpi;
        EXPECT_EQ(c.Expected.cy, got.cy) << c.Dpi;
    }
}

}  // namespace
