/*
 * Keeps running totals in a ModelBudget and refuses, with a sentence for the user, any addition
 * that would pass its limit.
 */
#include "importer/model_budget.h"

#include <cmath>

namespace {

bool Spend(size_t& total, size_t count, size_t limit, const char* what, std::string& error)
{
    // Comparing with limit - total instead of total + count cannot overflow, and works because
    // total never passes limit. With limit 16,777,215, total 10,000,000 and count 8,000,000, the
    // message says "more than 16777215".
    if (count > limit - total) {
        // The sum is told only while it is a number the reader can believe.
        const std::string asked = count <= limit ? "more than " + std::to_string(limit) : "at least " + std::to_string(count);
        error = "it has " + asked + " " + what + ", more than the " + std::to_string(limit) + " a wallpaper's mesh can hold";
        return false;
    }
    total += count;
    return true;
}

}  // namespace

bool SpendVertices(ModelBudget& budget, size_t count, std::string& error)
{
    return Spend(budget.Vertices, count, LargestVertexCount, "vertices", error);
}

bool SpendTriangles(ModelBudget& budget, size_t count, std::string& error)
{
    return Spend(budget.Triangles, count, LargestTriangleCount, "triangles", error);
}

bool SpendPart(ModelBudget& budget, std::string& error)
{
    if (budget.Parts >= MostModelParts) {
        error = "it has more than " + std::to_string(MostModelParts) +
                " parts to draw (each mesh a node places counts again), more than a wallpaper can hold";
        return false;
    }
    ++budget.Parts;
    return true;
}

bool SpendFaceCutting(ModelBudget& budget, size_t corners, std::string& error)
{
    const uint64_t n = corners, work = n * n * n;
    // The corner cap refuses any face whose cube could wrap around 64 bits (2,000,000 cubed is
    // 8e18). One face of 1000 corners costs 1e9, so twenty of them fill the budget.
    if (corners > 2000000 || work > MostFaceCuttingWork - budget.FaceCuttingWork) {
        error = "its faces of many corners are too many to cut into triangles (it could take some twenty faces of "
                "1000 corners, or more of fewer)";
        return false;
    }
    budget.FaceCuttingWork += work;
    return true;
}

bool UsableCoordinate(double value)
{
    // fabs of NaN compares false and infinity is too large, so non-finite values are refused.
    return std::fabs(value) <= LargestCoordinate;
}
