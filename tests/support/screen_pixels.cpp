/*
 * Helpers that read what the whole screen shows through the screen device context and wait for a
 * pixel to take a colour or keep it. ReadPixels copies an area into a 32-bit top-down DIB section,
 * and CountScreenPixels builds on it. PaintScreen fills the screen with a colour and then uses
 * WaitForScreenPixel at ScreenCorner to report whether the fill shows.
 */
#include "tests/support/screen_pixels.h"

#include "tests/support/frame_pixels.h"

POINT ScreenCorner()
{
    return {20, 20};
}

COLORREF ScreenPixel(POINT at)
{
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The pixel is read at least once even with a timeout of zero, then again every 100 ms; the
// unsigned tick difference stays right across a GetTickCount wrap.
bool WaitForScreenPixel(POINT at, COLORREF colour, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        if (ScreenPixel(at) == colour)
            return true;
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// Samples every 20 ms and fails at the first other colour; the last look after `ms` has passed
// makes sure the end of the span was seen too.
bool ScreenPixelStays(POINT at, COLORREF colour, DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        if (ScreenPixel(at) != colour)
            return false;
        Sleep(20);
    } while (GetTickCount() - start < ms);
    return ScreenPixel(at) == colour;
}

std::vector<DWORD> ReadPixels(HDC source, const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top down, so row 0 of the vector is the area's top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(source);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
    // Flushes GDI's batch so the BitBlt has landed in `bits` before they are copied.
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return pixels;
}

int CountScreenPixels(const RECT& area, COLORREF colour)
{
    HDC screen = GetDC(nullptr);
    const std::vector<DWORD> pixels = ReadPixels(screen, area);
    ReleaseDC(nullptr, screen);
    const DWORD wanted = PixelOf(colour);
    int count = 0;
    for (DWORD pixel : pixels)
        count += (pixel & 0xFFFFFF) == wanted ? 1 : 0;
    return count;
}

bool PaintScreen(COLORREF colour)
{
    HDC screen = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    FillRect(screen, &all, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, screen);
    // Draws straight onto the screen, so the fill stays only until a window paints over it; false
    // when the corner does not show it within 2 s.
    return WaitForScreenPixel(ScreenCorner(), colour, 2000);
}
