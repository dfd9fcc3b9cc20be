// Pictures in and out: textures decoded from whatever the model carries, and
// written back as PNG files beside the mesh.
#pragma once
#include <cstdint>
#include <string>

#include "importer/imported_model.h"

// A picture may have this many pixels on a side; a wallpaper's textures
// are far smaller, and a larger one only fills the memory.
constexpr int LargestPictureSide = 8192;
// All the pictures of one model together: one of the largest side.
constexpr uint64_t ModelPictureBudget = uint64_t{LargestPictureSide} * LargestPictureSide;

struct PictureBudget {
    uint64_t PixelsLeft = ModelPictureBudget;
};

// Decodes PNG, JPEG, BMP, TGA and friends. The size the picture declares
// in its header is checked first, against LargestPictureSide and what is
// left of `budget`, so nothing is decoded (or allocated) for a picture
// that asks for too much. False, with `image` untouched, when the bytes are
// not a picture this can read (`why` empty) or ask for too many pixels
// (`why` says how many, as a sentence to follow "is left out: ").
bool DecodeImage(const unsigned char* bytes, size_t size, PictureBudget& budget, ImportedImage& image, std::string& why);
bool DecodeImageFile(const std::wstring& path, PictureBudget& budget, ImportedImage& image, std::string& why);

// Written through a flushed temporary file beside `path`, moved into place.
bool WritePngFile(const std::wstring& path, const ImportedImage& image);

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// UTF-16 and UTF-8, as the model libraries take their file names.
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
