#include "tests/support/frame_pixels.h"

#include <cstring>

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
