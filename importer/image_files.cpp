/*
 * Turns picture bytes or files into RGBA images and writes such images back as PNG, and converts
 * text between UTF-8 and UTF-16 for file names and messages. DecodeImageFile reads the whole file
 * with ReadWholeFile and hands the bytes to DecodeImage. DecodeImage checks the header's declared
 * size against LargestPictureSide and the PictureBudget before decoding any pixels. A
 * PictureBudget passed to several calls is lowered by each successful decode, so those pictures
 * share one total.
 */
#include "importer/image_files.h"

#include <windows.h>
#include <cstdio>

#include "settings/file_replace.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

bool DecodeImage(const unsigned char* bytes, size_t size, PictureBudget& budget, ImportedImage& image, std::string& why)
{
    why.clear();
    // stb_image takes the length as an int, so a buffer past 0x7FFFFFFF bytes is refused instead
    // of being cut short by the cast.
    if (bytes == nullptr || size == 0 || size > 0x7FFFFFFF)
        return false;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels) || width <= 0 || height <= 0)
        return false;
    const std::string declared = std::to_string(width) + "x" + std::to_string(height);
    if (width > LargestPictureSide || height > LargestPictureSide) {
        why = "it declares " + declared + " pixels, more than the " + std::to_string(LargestPictureSide) +
              " a side a wallpaper's picture may have";
        return false;
    }
    // Both sides are at most 8192 here, so the product fits easily: 8192 x 8192 = 67,108,864
    // spends the whole ModelPictureBudget, and a 4096 x 4096 picture spends a quarter of it.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > budget.PixelsLeft) {
        why = "its " + declared + " pixels pass the " + std::to_string(ModelPictureBudget) +
              " that the pictures of one model may have together";
        return false;
    }
    int decodedWidth = 0, decodedHeight = 0;
    // Asking for 4 components makes the output RGBA whatever the file holds. A decode whose size
    // differs from the header is refused, so the checks above stay true of the bytes copied below.
    unsigned char* decoded = stbi_load_from_memory(bytes, static_cast<int>(size), &decodedWidth, &decodedHeight, &channels, 4);
    if (decoded == nullptr || decodedWidth != width || decodedHeight != height) {
        stbi_image_free(decoded);
        return false;
    }
    // The budget is spent only here, after a successful decode, so a refused picture leaves it as
    // it was.
    budget.PixelsLeft -= pixels;
    image.Width = width;
    image.Height = height;
    image.Rgba.assign(decoded, decoded + static_cast<size_t>(pixels) * 4);
    stbi_image_free(decoded);
    return true;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    char chunk[65536];
    size_t got;
    // fread returns 0 both at end of file and on error, and ferror afterwards tells the two apart.
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    const bool failed = ferror(file) != 0;
    fclose(file);
    return !failed;
}

bool DecodeImageFile(const std::wstring& path, PictureBudget& budget, ImportedImage& image, std::string& why)
{
    std::string bytes;
    why.clear();
    if (!ReadWholeFile(path, bytes))
        return false;
    return DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), budget, image, why);
}

static void AppendBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool WritePngFile(const std::wstring& path, const ImportedImage& image)
{
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, image.Width, image.Height, 4, image.Rgba.data(), image.Width * 4))
        return false;
    return ReplaceFileContent(path, png.data(), png.size());
}

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size);
    return out;
}
