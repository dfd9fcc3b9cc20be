#include "tests/support/screen_pixels.h"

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

bool PaintScreen(COLORREF colour)
{
    HDC screen = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    FillRect(screen, &all, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, screen);
    return WaitForScreenPixel(ScreenCorner(), colour, 2000);
}
