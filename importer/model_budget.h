// What one wallpaper can hold, spent as a model is read: a file that asks
// for more is refused when it asks, before it has filled the memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Skyvane loads a mesh past 65535 vertices with 32-bit indices; drivers
// commonly take indices up to this.
constexpr size_t LargestVertexCount = 0xFFFFFF;
// Two triangles a vertex is more than any closed surface needs.
constexpr size_t LargestTriangleCount = 2 * LargestVertexCount;
// Every part is a subset the wallpaper draws by itself, a call each frame.
constexpr size_t MostModelParts = 10000;
// Cutting a face of n corners into triangles takes up to about n^3 steps
// when it crosses itself: this is twenty faces of 1000 corners, some
// seconds of work.
constexpr uint64_t MostFaceCuttingWork = 20 * uint64_t{1000 * 1000 * 1000};
// A coordinate farther out is taken for a broken file; below it, sums and
// differences of coordinates stay far inside a float's range.
constexpr double LargestCoordinate = 1e30;

struct ModelBudget {
    size_t Vertices = 0;
    size_t Triangles = 0;
    size_t Parts = 0;
    uint64_t FaceCuttingWork = 0;
};

// Each adds `count` to its total, or leaves the total and gives false, with
// a sentence in `error`, when that would pass the limit.
bool SpendVertices(ModelBudget& budget, size_t count, std::string& error);
bool SpendTriangles(ModelBudget& budget, size_t count, std::string& error);
bool SpendPart(ModelBudget& budget, std::string& error);
// For a face of `corners` corners about to be cut into triangles.
bool SpendFaceCutting(ModelBudget& budget, size_t corners, std::string& error);

// A coordinate, read or computed, that a wallpaper can hold: a finite number
// no farther out than LargestCoordinate.
bool UsableCoordinate(double value);
