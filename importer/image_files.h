// Pictures in and out: textures decoded from whatever the model carries, and
// written back as PNG files beside the mesh.
#pragma once
#include <string>

#include "importer/imported_model.h"

// Decodes PNG, JPEG, BMP, TGA and friends. False, with `image` untouched,
// when the bytes are not a picture this can read.
bool DecodeImage(const unsigned char* bytes, size_t size, ImportedImage& image);
bool DecodeImageFile(const std::wstring& path, ImportedImage& image);

bool WritePngFile(const std::wstring& path, const ImportedImage& image);

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// UTF-16 and UTF-8, as the model libraries take their file names.
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
