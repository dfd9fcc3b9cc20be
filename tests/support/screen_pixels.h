#pragma once
#include <windows.h>
#include <vector>

// Pixels of what the screen shows right now.
// Near the top-left corner, away from where a scene's model is drawn.
POINT ScreenCorner();
COLORREF ScreenPixel(POINT at);
bool WaitForScreenPixel(POINT at, COLORREF colour, DWORD timeoutMs);
// True when the pixel shows `colour` at every look for `ms`.
bool ScreenPixelStays(POINT at, COLORREF colour, DWORD ms);

// The pixels of `area` of a device context, 32-bit 0x00RRGGBB, row by row
// from the top.
std::vector<DWORD> ReadPixels(HDC source, const RECT& area);

// How many pixels of `area` show exactly `colour`, read in one go.
int CountScreenPixels(const RECT& area, COLORREF colour);

// Paints the whole screen in a colour of the test's choosing, so that a frame
// the program presents afterwards shows as a change. True when it shows.
bool PaintScreen(COLORREF colour);
