#pragma once
#include <windows.h>
#include <d3d9.h>
#include <string>
#include <vector>

// A colour as the frames read their pixels: 0xRRGGBB.
inline DWORD PixelOf(COLORREF colour)
{
    return (static_cast<DWORD>(GetRValue(colour)) << 16) | (static_cast<DWORD>(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

// The frame last composed on a device, read back from its back buffer, or
// a frame another process saved as a BMP file.
class Frame {
public:
    explicit Frame(IDirect3DDevice9* device);
    // A bitmap file's pixels, as the system reads it for a wallpaper.
    explicit Frame(const wchar_t* bitmapPath);

    bool Valid() const { return !pixels_.empty(); }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    // 0xRRGGBB.
    DWORD At(UINT x, UINT y) const { return pixels_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF; }
    DWORD Centre() const { return At(width_ / 2, height_ / 2); }
    DWORD Corner() const { return At(5, 5); }
    // Share of a coarse grid of pixels for which `match` holds.
    template <typename Match> double Share(Match match) const
    {
        int hits = 0, all = 0;
        for (UINT y = height_ / 20; y < height_; y += height_ / 10)
            for (UINT x = width_ / 20; x < width_; x += width_ / 10) {
                ++all;
                hits += match(At(x, y)) ? 1 : 0;
            }
        return static_cast<double>(hits) / all;
    }

private:
    UINT width_ = 0, height_ = 0;
    std::vector<DWORD> pixels_;
};

inline BYTE Red(DWORD c) { return static_cast<BYTE>(c >> 16); }
inline BYTE Green(DWORD c) { return static_cast<BYTE>(c >> 8); }
inline BYTE Blue(DWORD c) { return static_cast<BYTE>(c); }
