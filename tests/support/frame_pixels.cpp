#include "tests/support/frame_pixels.h"

#include <cstring>
#include <utility>

Frame::Frame(IDirect3DDevice9* device)
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            width_ = desc.Width;
            height_ = desc.Height;
            pixels_.resize(static_cast<size_t>(width_) * height_);
            for (UINT y = 0; y < height_; ++y)
                memcpy(&pixels_[static_cast<size_t>(y) * width_],
                       static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch, width_ * 4);
            copy->UnlockRect();
        }
    }
    if (copy != nullptr)
        copy->Release();
    back->Release();
}

Frame::Frame(const std::wstring& bitmapFile)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, bitmapFile.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        return;
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    BITMAPINFO request = {};
    request.bmiHeader.biSize = sizeof(request.bmiHeader);
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = -info.bmHeight;  // top row first
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &request,
                               DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    if (rows != info.bmHeight)
        return;
    width_ = static_cast<UINT>(info.bmWidth);
    height_ = static_cast<UINT>(info.bmHeight);
    pixels_ = std::move(pixels);
}
