/*
 * Loads menu bitmaps and enlarges them for the screen's dpi by repeating pixels. LoadMenuBitmap
 * reads the resource and MenuBitmapSize gives the target size. When the two sizes differ,
 * GrowBitmap copies the bitmap into a new 24-bit section, and the loaded one is deleted only once
 * the copy exists.
 */
#include "desktop/menu_bitmap.h"

#include "settings/screen_scale.h"

SIZE MenuBitmapSize(SIZE made, UINT dpi)
{
    return {ScaleForDpi(made.cx, dpi), ScaleForDpi(made.cy, dpi)};
}

// Each pixel repeated, never blended: a picture of a few pixels blurs into
// a smudge under any smoothing.
static HBITMAP GrowBitmap(HBITMAP made, SIZE from, SIZE to)
{
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = to.cx;
    info.bmiHeader.biHeight = to.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP grown = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (source != nullptr && target != nullptr && grown != nullptr) {
        HGDIOBJ oldSource = SelectObject(source, made);
        HGDIOBJ oldTarget = SelectObject(target, grown);
        // COLORONCOLOR drops or repeats whole rows and columns without averaging them, which is
        // what keeps each pixel sharp.
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, 0, 0, to.cx, to.cy, source, 0, 0, from.cx, from.cy, SRCCOPY);
        // Batched GDI drawing is finished before the bitmap is deselected and handed back.
        GdiFlush();
        SelectObject(target, oldTarget);
        SelectObject(source, oldSource);
    }
    if (target != nullptr)
        DeleteDC(target);
    if (source != nullptr)
        DeleteDC(source);
    ReleaseDC(nullptr, screen);
    return grown;
}

HBITMAP LoadMenuBitmap(HINSTANCE instance, int id, UINT dpi)
{
    HBITMAP made = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP about = {};
    // A failed load returns null. A bitmap that cannot be described is returned unscaled.
    if (made == nullptr || GetObjectW(made, sizeof(about), &about) == 0)
        return made;
    const SIZE from = {about.bmWidth, about.bmHeight};
    const SIZE to = MenuBitmapSize(from, dpi);
    // At 96 dpi the sizes match and the loaded bitmap is used without a copy.
    if (to.cx == from.cx && to.cy == from.cy)
        return made;
    HBITMAP grown = GrowBitmap(made, from, to);
    // If the copy cannot be made, the unscaled bitmap is still better than none.
    if (grown == nullptr)
        return made;
    DeleteObject(made);
    return grown;
}
