/*
 * Works out where pictures lie for the desktop's wallpaper, as pure rectangle arithmetic with no
 * drawing. KeyedPictureCopies splits the desktop-order picture into at most four copies, so that a
 * tiled picture still lines up with the primary's top left. UserPictureOnMonitor turns the user's
 * tile and style values into the rectangles their picture covers on one monitor. Pieces,
 * PositiveRemainder, Centred and Scaled are the helpers both of them share.
 */
#include "desktop/keyed_picture.h"

#include <algorithm>

namespace {

// The largest number of tiles drawn on one monitor; a smaller picture is
// stretched instead.
const LONG MostTiles = 4096;

// Where the parts of a length `size` starting at `origin` (in the picture
// the system is given) come from: one piece, or two when it wraps round.
struct Piece {
    LONG From, To, Length;
};

// With a nonzero origin the length wraps. For example, a size of 3000 with origin 1920 sends
// desktop 0..1080 to picture 1920..3000, and desktop 1080..3000 to picture 0..1080.
int Pieces(LONG size, LONG origin, Piece pieces[2])
{
    if (origin == 0) {
        pieces[0] = {0, 0, size};
        return 1;
    }
    pieces[0] = {0, origin, size - origin};
    pieces[1] = {size - origin, 0, origin};
    return 2;
}

// C++ remainder keeps the sign of `value`, so -1080 % 3000 is -1080, which becomes 1920 here. `by`
// must be positive, and both callers check that first.
LONG PositiveRemainder(LONG value, LONG by)
{
    const LONG rest = value % by;
    return rest < 0 ? rest + by : rest;
}

RECT Centred(LONG width, LONG height, const RECT& monitor)
{
    // The integer halving rounds toward zero. A picture larger than the monitor gets a negative
    // offset and overhangs both sides evenly.
    const LONG left = monitor.left + (monitor.right - monitor.left - width) / 2;
    const LONG top = monitor.top + (monitor.bottom - monitor.top - height) / 2;
    return {left, top, left + width, top + height};
}

RECT Scaled(SIZE picture, const RECT& monitor, bool fill)
{
    const double across = static_cast<double>(monitor.right - monitor.left) / picture.cx;
    const double down = static_cast<double>(monitor.bottom - monitor.top) / picture.cy;
    // Fill takes the larger ratio, so the picture covers the monitor and is cut. Fit takes the
    // smaller, so all of it shows. For 1000x500 on 1920x1080, the ratios are 1.92 and 2.16. Fill
    // gives 2160x1080 at left -120; fit gives 1920x960 at top 60.
    const double scale = fill ? std::max(across, down) : std::min(across, down);
    return Centred(static_cast<LONG>(picture.cx * scale + 0.5), static_cast<LONG>(picture.cy * scale + 0.5), monitor);
}

}  // namespace

std::vector<PictureCopy> KeyedPictureCopies(const RECT& desktop, bool spanned)
{
    const LONG width = desktop.right - desktop.left;
    const LONG height = desktop.bottom - desktop.top;
    if (width <= 0 || height <= 0)
        return {};
    Piece across[2], down[2];
    // For a desktop whose left is -1080 and width 3000, the origin is 1920, which is where screen
    // x 0 falls in the tiled picture.
    const int acrossCount = Pieces(width, spanned ? 0 : PositiveRemainder(desktop.left, width), across);
    const int downCount = Pieces(height, spanned ? 0 : PositiveRemainder(desktop.top, height), down);
    // Spanned gives one copy of the whole desktop. Tiled gives one, two or four copies, one for
    // each pair of across and down pieces.
    std::vector<PictureCopy> copies;
    for (int y = 0; y < downCount; ++y)
        for (int x = 0; x < acrossCount; ++x)
            copies.push_back({{across[x].From, down[y].From, across[x].From + across[x].Length,
                               down[y].From + down[y].Length},
                              {across[x].To, down[y].To}});
    return copies;
}

std::vector<RECT> UserPictureOnMonitor(SIZE picture, const RECT& monitor, const wchar_t* style, const wchar_t* tile)
{
    if (picture.cx <= 0 || picture.cy <= 0)
        return {};
    // The two extra tiles count the partial tiles that may show at each edge. The count is checked
    // against MostTiles before any tile is made.
    const LONG tilesAcross = (monitor.right - monitor.left) / picture.cx + 2;
    const LONG tilesDown = (monitor.bottom - monitor.top) / picture.cy + 2;
    // When tiling would pass MostTiles, the code goes on to the style checks below.
    if (lstrcmpW(tile, L"1") == 0 && tilesAcross * tilesDown <= MostTiles) {
        std::vector<RECT> tiles;
        // This snaps back to a multiple of the picture's width from screen x 0. For a monitor left
        // of -1920 and a width of 300, the remainder is 180, so tiles start at -2100.
        const LONG firstLeft = monitor.left - PositiveRemainder(monitor.left, picture.cx);
        const LONG firstTop = monitor.top - PositiveRemainder(monitor.top, picture.cy);
        for (LONG top = firstTop; top < monitor.bottom; top += picture.cy)
            for (LONG left = firstLeft; left < monitor.right; left += picture.cx)
                tiles.push_back({left, top, left + picture.cx, top + picture.cy});
        return tiles;
    }
    if (lstrcmpW(style, L"10") == 0)
        return {Scaled(picture, monitor, true)};
    if (lstrcmpW(style, L"6") == 0)
        return {Scaled(picture, monitor, false)};
    // A "0" style with tiling asked for but refused for too many tiles is stretched, not centred.
    if (lstrcmpW(style, L"0") == 0 && lstrcmpW(tile, L"1") != 0)
        return {Centred(picture.cx, picture.cy, monitor)};
    return {monitor};
}
