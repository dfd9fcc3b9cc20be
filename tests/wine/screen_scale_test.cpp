// Pictures and windows at the screen's scale: the menu's wallpaper picture
// from the program's resources, grown pixel for pixel.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "desktop/menu_bitmap.h"
#include "resources/resource_ids.h"

namespace {

// Checks that the menu's wallpaper picture, loaded from resources at 96, 120, 144 and 192 dpi, is
// the 17 by 10 picture enlarged by nearest neighbour to the size MenuBitmapSize gives, and that
// its height is sensible against the menu's check mark. PixelsOf reads each bitmap into a Pixels
// grid. The 96 dpi grid, read first, serves both as the reference picture and as the palette of
// allowed colours. At drops the top byte of each colour, so only red, green and blue are compared.
struct Pixels {
    LONG Width = 0, Height = 0;
    std::vector<DWORD> Colours;  // top row first
    DWORD At(LONG x, LONG y) const { return Colours[static_cast<size_t>(y * Width + x)] & 0xFFFFFF; }
};

Pixels PixelsOf(HBITMAP bitmap)
{
    Pixels pixels;
    BITMAP about = {};
    if (GetObjectW(bitmap, sizeof(about), &about) == 0)
        return pixels;
    pixels.Width = about.bmWidth;
    pixels.Height = about.bmHeight;
    pixels.Colours.resize(static_cast<size_t>(pixels.Width * pixels.Height));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = pixels.Width;
    // A negative height asks GetDIBits for a top-down grid, which matches the top-row-first order
    // that At reads. At 32 bits per pixel rows need no padding, so row y starts at index y *
    // Width.
    info.bmiHeader.biHeight = -pixels.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(pixels.Height), pixels.Colours.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

int MenuCheckHeightAt(UINT dpi)
{
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    const auto metrics = reinterpret_cast<MetricsForDpi>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi"));
    // Without GetSystemMetricsForDpi, the 96 dpi metric is scaled by dpi / 96. For example, a
    // 16-pixel mark becomes MulDiv(16, 144, 96) = 24 at 144 dpi.
    return metrics != nullptr ? metrics(SM_CYMENUCHECK, dpi) : MulDiv(GetSystemMetrics(SM_CYMENUCHECK), dpi, 96);
}

TEST(MenuPicture, AtEachScaleItIsTheSharpPictureGrownToTheMenusSize)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HBITMAP made = LoadMenuBitmap(instance, IDB_WALLPAPER_ITEM, 96);
    ASSERT_NE(nullptr, made);
    const Pixels original = PixelsOf(made);
    DeleteObject(made);
    ASSERT_EQ(17, original.Width);
    ASSERT_EQ(10, original.Height);
    const std::set<DWORD> palette(original.Colours.begin(), original.Colours.end());

    for (UINT dpi : {96u, 120u, 144u, 192u}) {
        HBITMAP bitmap = LoadMenuBitmap(instance, IDB_WALLPAPER_ITEM, dpi);
        ASSERT_NE(nullptr, bitmap) << dpi;
        const Pixels grown = PixelsOf(bitmap);
        DeleteObject(bitmap);
        const SIZE expected = MenuBitmapSize({17, 10}, dpi);
        EXPECT_EQ(expected.cx, grown.Width) << dpi << " dpi";
        EXPECT_EQ(expected.cy, grown.Height) << dpi << " dpi";
        EXPECT_GE(grown.Height * 2, MenuCheckHeightAt(dpi))
            << dpi << " dpi: at least half the menu's check mark at that scale, not a speck beside it";
        EXPECT_LE(grown.Height, MenuCheckHeightAt(dpi) * 3 / 2) << dpi << " dpi: no taller than a menu line wants";
        int blended = 0, moved = 0;
        for (LONG y = 0; y < grown.Height; ++y)
            for (LONG x = 0; x < grown.Width; ++x) {
                const DWORD colour = grown.At(x, y);
                blended += palette.count(colour) == 0 ? 1 : 0;
                // Each pixel comes from the source pixel under its own centre.
                const LONG sx = (2 * x + 1) * original.Width / (2 * grown.Width);
                const LONG sy = (2 * y + 1) * original.Height / (2 * grown.Height);
                bool found = false;
                // The 3 by 3 search around that source pixel tolerates a neighbour picked by
                // rounding at uneven scales such as 120 dpi, while still catching pixels that are
                // shifted far or blended.
                for (LONG dy = -1; dy <= 1 && !found; ++dy)
                    for (LONG dx = -1; dx <= 1 && !found; ++dx) {
                        const LONG nx = sx + dx, ny = sy + dy;
                        found = nx >= 0 && ny >= 0 && nx < original.Width && ny < original.Height &&
                               original.At(nx, ny) == colour;
                    }
                moved += found ? 0 : 1;
            }
        EXPECT_EQ(0, blended) << dpi << " dpi: no colour the picture does not have (no smoothing)";
        EXPECT_EQ(0, moved) << dpi << " dpi: each pixel where the picture has it";
        if (dpi != 192)
            continue;
        for (LONG y = 0; y < grown.Height; ++y)
            for (LONG x = 0; x < grown.Width; ++x)
                ASSERT_EQ(original.At(x / 2, y / 2), grown.At(x, y)) << "at 200% each pixel is a 2x2 block";
    }
}

}  // namespace
