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

int CountScreenPixels(const RECT& area, COLORREF colour)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const DWORD wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int count = 0;
    const DWORD* pixels = static_cast<const DWORD*>(bits);
    for (int i = 0; i < width * height; ++i)
        count += (pixels[i] & 0xFFFFFF) == wanted ? 1 : 0;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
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
    return WaitForScreenPixel(ScreenCorner(), colour, 2000);
}
