// What one wallpaper can hold, spent as a model is read: a file that asks
// for more is refused when it asks, before it has filled the memory.
#pragma once
#include <cstddef>
#include <string>

// Skyvane loads a mesh past 65535 vertices with 32-bit indices; drivers
// commonly take indices up to this.
constexpr size_t LargestVertexCount = 0xFFFFFF;
// Two triangles a vertex is more than any closed surface needs.
constexpr size_t LargestTriangleCount = 2 * LargestVertexCount;
// Every part is a subset the wallpaper draws by itself, a call each frame.
constexpr size_t MostModelParts = 10000;
// A coordinate farther out is taken for a broken file; below it, sums and
// differences of coordinates stay far inside a float's range.
constexpr double LargestCoordinate = 1e30;

struct ModelBudget {
    size_t Vertices = 0;
    size_t Triangles = 0;
    size_t Parts = 0;
};

// Each adds `count` to its total, or leaves the total and gives false, with
// a sentence in `error`, when that would pass the limit.
bool SpendVertices(ModelBudget& budget, size_t count, std::string& error);
bool SpendTriangles(ModelBudget& budget, size_t count, std::string& error);
bool SpendPart(ModelBudget& budget, std::string& error);

// A coordinate, read or computed, that a wallpaper can hold: a finite number
// no farther out than LargestCoordinate.
bool UsableCoordinate(double value);
