/*
 * Writes test scene data: a cube mesh as DirectX .x text, BMP images filled one colour per row,
 * and a small install folder holding the cube. ListOnlyWallpaper sets g_app's catalog to a single
 * mesh.
 */
#include "tests/support/scene_files.h"

#include <cstdio>

#include "app/skyvane_state.h"
#include "packages/wallpaper_catalog.h"
#include "settings/program_folder.h"
#include "tests/support/test_paths.h"

std::string CubeMeshText(const std::vector<TestMaterial>& materials, float halfSize)
{
    const float h = halfSize;
    // Each face wound clockwise as seen from outside, the front side for
    // counter-clockwise culling.
    const float faces[6][4][3] = {
        {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}},
        {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}},
        {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}},
        {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},
        {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},
        {{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}},
    };
    // One outward normal per face, written again for each of its four vertices below.
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    char line[256];
    // 24 vertices, four per face and none shared, so each face keeps its own normal and texture
    // corners.
    std::string x = "xof 0303txt 0032\n\nMesh TestCube {\n 24;\n";
    // Two triangles a face; the mesh and its normals list the same ones.
    auto appendTriangles = [&] {
        x += " 12;\n";
        for (int f = 0; f < 6; ++f) {
            // Face f's triangles are (b, b+1, b+2) and (b, b+2, b+3); e.g. face 1 gives 4,5,6 and
            // 4,6,7, and the last face ends the list with ";".
            const int b = f * 4;
            snprintf(line, sizeof(line), "  3;%d,%d,%d;,\n  3;%d,%d,%d;%s\n", b, b + 1, b + 2, b, b + 2, b + 3,
                     f == 5 ? ";" : ",");
            x += line;
        }
    };
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 4; ++v) {
            // The last item of each list ends with ";" in place of the "," between items.
            snprintf(line, sizeof(line), "  %.3f;%.3f;%.3f;%s\n", faces[f][v][0], faces[f][v][1], faces[f][v][2],
                     (f == 5 && v == 3) ? ";" : ",");
            x += line;
        }
    appendTriangles();
    x += " MeshNormals {\n  24;\n";
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 4; ++v) {
            snprintf(line, sizeof(line), "   %.1f;%.1f;%.1f;%s\n", normals[f][0], normals[f][1], normals[f][2],
                     (f == 5 && v == 3) ? ";" : ",");
            x += line;
        }
    appendTriangles();
    x += " }\n MeshTextureCoords {\n  24;\n";
    for (int i = 0; i < 24; ++i) {
        // Corner i%4 of every face gets (0,1), (0,0), (1,0), (1,1), in the vertex order of the
        // faces.
        const float u = (i % 4 == 2 || i % 4 == 3) ? 1.0f : 0.0f;
        const float v = (i % 4 == 0 || i % 4 == 3) ? 1.0f : 0.0f;
        snprintf(line, sizeof(line), "   %.1f;%.1f;%s\n", u, v, i == 23 ? ";" : ",");
        x += line;
    }
    x += " }\n";
    if (!materials.empty()) {
        snprintf(line, sizeof(line), " MeshMaterialList {\n  %zu;\n  12;\n", materials.size());
        x += line;
        for (int t = 0; t < 12; ++t) {
            // Triangles get materials in turn; e.g. with two materials they go 0,1,0,1, so the two
            // triangles of a face differ.
            snprintf(line, sizeof(line), "  %zu%s\n", t % materials.size(), t == 11 ? ";" : ",");
            x += line;
        }
        for (const TestMaterial& m : materials) {
            // Each material has the given colour with alpha 1, power 10, and black specular and
            // emissive colours.
            snprintf(line, sizeof(line), "  Material {\n   %.3f;%.3f;%.3f;1.0;;\n   10.0;\n   0.0;0.0;0.0;;\n"
                                         "   0.0;0.0;0.0;;\n",
                     m.Red, m.Green, m.Blue);
            x += line;
            if (!m.Texture.empty())
                x += "   TextureFilename { \"" + m.Texture + "\"; }\n";
            x += "  }\n";
        }
        x += " }\n";
    }
    x += "}\n";
    return x;
}

void WriteBmp(const std::wstring& path, int width, int height, int bits, bool topDown,
              const std::function<COLORREF(int row)>& rowColour)
{
    const int bytesPerPixel = bits / 8;
    // Rows are padded to four bytes; e.g. width 5 at 24 bits is 15 bytes, stored as 16.
    const int rowBytes = (width * bytesPerPixel + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A negative height marks the rows as stored top-down.
    info.biHeight = topDown ? -height : height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bits);
    info.biSizeImage = static_cast<DWORD>(rowBytes * height);
    // The BMP file signature.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    for (int stored = 0; stored < height; ++stored) {
        // rowColour always gets the row counted from the top; a bottom-up file stores the last row
        // first.
        const COLORREF colour = rowColour(topDown ? stored : height - 1 - stored);
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < width; ++x) {
            // Pixels are stored blue, green, red; at 32 bits the fourth byte stays zero.
            const size_t at = static_cast<size_t>(x * bytesPerPixel);
            row[at] = static_cast<char>(GetBValue(colour));
            row[at + 1] = static_cast<char>(GetGValue(colour));
            row[at + 2] = static_cast<char>(GetRValue(colour));
        }
        bytes += row;
    }
    WriteTextFile(path, bytes);
}

void WriteSolidBmp(const std::wstring& path, int width, int height, BYTE red, BYTE green, BYTE blue)
{
    WriteBmp(path, width, height, 24, false, [&](int) { return RGB(red, green, blue); });
}

void MakeCubeInstall(const wchar_t* name)
{
    const std::wstring install = MakeScratchFolder(name);
    const std::wstring folder = install + L"\\Wallpapers\\Cube";
    CreateDirectoryW((install + L"\\Wallpapers").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteTextFile(folder + L"\\Cube.skvw", CubeMeshText({{0.9f, 0.6f, 0.1f, ""}}));
    WriteTextFile(folder + L"\\wp_data.ini", "[FONCOLOR]\nR=40\nG=60\nB=80\n");
    // Points the program in this process at the new folder.
    SetProgramFolder(install);
}

void ListOnlyWallpaper(const std::wstring& meshPath)
{
    // The catalog is replaced by this one entry, with the name WallpaperMenuName gives the mesh.
    g_app.catalog.Wallpapers = {{meshPath, L"", WallpaperMenuName(meshPath)}};
}
