// The model as the importer holds it between reading and writing: what a
// glTF or OBJ file says, in a form neither format owns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ImportedVertex {
    float Position[3];
    float Normal[3];
    float Uv[2];
};

// A decoded picture, four bytes a pixel (red, green, blue, alpha).
struct ImportedImage {
    std::string Name;  // where it came from, for messages and the file name
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgba;
};

struct ImportedMaterial {
    float Diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float Emissive[3] = {0.0f, 0.0f, 0.0f};
    int Image = -1;  // index into ImportedModel::Images, or -1
};

// One glTF primitive (as placed by one node) or one OBJ group with one
// material: a subset of the wallpaper's mesh.
struct ImportedSubset {
    ImportedMaterial Material;
    std::vector<ImportedVertex> Vertices;
    std::vector<uint32_t> Indices;  // three a triangle, counter-clockwise seen from the front
    bool HasNormals = false;
    bool DoubleSided = false;  // seen from behind as well as from the front
};

struct ImportedModel {
    std::vector<ImportedSubset> Subsets;
    std::vector<ImportedImage> Images;
    // OBJ counts texture rows from the bottom; glTF, like Direct3D, from the top.
    bool UvFromBottom = false;
    std::vector<std::string> Warnings;
    // Left out for want of faces to show, so a model of nothing else can
    // be refused for what it is.
    size_t PointAndLineParts = 0;
    size_t FacesWithoutArea = 0;
};

// What a reader reports: the model, or why there is none.
struct ReadResult {
    bool Ok = false;
    std::string Error;
};
