// The classic layer's desktop picture over several monitors. The scene is
// drawn on the root desktop window, which shows it on the primary monitor
// only; a key colour over the whole desktop would leave a dark hole on the
// others. So the picture has the key colour over the primary alone, and the
// user's own colour and picture over every other monitor.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "desktop/restore_record.h"
#include "render/display_monitors.h"

// A part of the picture drawn in desktop order (its top left the desktop's
// top left) and where it goes in the picture the system is given.
struct PictureCopy {
    RECT From;
    POINT To;
};

// Spanned, the system lays the picture's top left on the desktop's; tiled
// (before Windows 8), its tiles start at the primary's top left, so what
// lies left of or above the primary wraps round to the picture's far end.
std::vector<PictureCopy> KeyedPictureCopies(const RECT& desktop, bool spanned);

// Where the user's picture of this size lies on `monitor` (screen
// coordinates) in the user's layout: filled ("10"), fitted ("6"),
// centred ("0"), tiled ("TileWallpaper" "1", from the primary's top left),
// and stretched to the monitor in every other style.
std::vector<RECT> UserPictureOnMonitor(SIZE picture, const RECT& monitor, const wchar_t* style, const wchar_t* tile);

// Documents\Skyvane\Desktop.bmp.
std::wstring KeyedPicturePath();

// Writes the picture for these monitors: `key` over the primary, the
// colour and picture of `look` over the others, laid out to be spanned, or
// tiled where the system cannot span. False when no file was written.
bool WriteKeyedPicture(const std::vector<DisplayMonitor>& monitors, const RestoreRecord& look, COLORREF key,
                       bool spanned);
