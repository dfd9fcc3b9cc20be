/*
 * Fills a Frame's size and top-down 32-bit pixel rows, either from a bitmap file or from a
 * Direct3D 9 device's back buffer. When a checked step fails, the constructor returns with no
 * pixels, so Valid() is false.
 */
#include "tests/support/frame_pixels.h"

#include <cstring>
#include <utility>

Frame::Frame(const wchar_t* bitmapPath)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, bitmapPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        return;
    BITMAP shape = {};
    GetObjectW(bitmap, sizeof(shape), &shape);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = shape.bmWidth;
    format.bmiHeader.biHeight = -shape.bmHeight;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    // The requested format is 32 bits per pixel, so there is one DWORD per pixel; a 4x3 bitmap
    // takes 12 entries.
    std::vector<DWORD> pixels(static_cast<size_t>(shape.bmWidth) * static_cast<size_t>(shape.bmHeight));
    HDC dc = GetDC(nullptr);
    // GetDIBits converts the file's own depth into that layout and returns the number of rows it
    // copied. Anything short of the full height leaves the frame empty.
    const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(shape.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bitmap);
    if (rows != shape.bmHeight)
        return;
    width_ = static_cast<UINT>(shape.bmWidth);
    height_ = static_cast<UINT>(shape.bmHeight);
    pixels_ = std::move(pixels);
}

Frame::Frame(IDirect3DDevice9* device)
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    // A render target can't be locked for reading, so the back buffer is first copied into a
    // system-memory surface of the same size and format.
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            width_ = desc.Width;
            height_ = desc.Height;
            pixels_.resize(static_cast<size_t>(width_) * height_);
            // Rows are copied one at a time because the locked Pitch may exceed width*4. With
            // width 100 and pitch 512, only the first 400 bytes of each row are taken.
            for (UINT y = 0; y < height_; ++y)
                memcpy(&pixels_[static_cast<size_t>(y) * width_],
                       static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch, width_ * 4);
            copy->UnlockRect();
        }
    }
    // copy stays null if creating the surface failed, so it is released only when it exists; back
    // is released on every path past its creation.
    if (copy != nullptr)
        copy->Release();
    back->Release();
}

