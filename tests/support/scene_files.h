#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// A material of a generated test mesh: diffuse colour and an optional
// texture file name as the .x file stores it.
struct TestMaterial {
    float Red, Green, Blue;
    std::string Texture;  // empty: no TextureFilename
};

// A cube of side 2 around the origin as DirectX .x text; its 12 triangles
// are dealt out to the materials in turn. No materials: no material list.
std::string CubeMeshText(const std::vector<TestMaterial>& materials, float halfSize = 1.0f);

// An uncompressed BMP of 24 or 32 bits a pixel, each row of one colour
// (`rowColour` of the row counted from the top), its rows stored bottom up
// or, when asked, top down.
void WriteBmp(const std::wstring& path, int width, int height, int bits, bool topDown,
              const std::function<COLORREF(int row)>& rowColour);

// A 24-bit BMP of one colour.
void WriteSolidBmp(const std::wstring& path, int width, int height, BYTE red, BYTE green, BYTE blue);

// The wallpaper menu found this one wallpaper: the program's catalog holds
// only it, as the one to start with when none is stored.
void ListOnlyWallpaper(const std::wstring& meshPath);

// A scratch install folder named `name`, made the current folder, with one
// wallpaper: an orange cube on the background 40, 60, 80.
void MakeCubeInstall(const wchar_t* name);
