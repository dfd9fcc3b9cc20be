// Faces of many corners cut into triangles: each face of the table, wound
// either way and lying in either of two planes, must come out covering
// exactly its own area, with no triangle reaching outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "importer/face_triangulation.h"

namespace {

// A corner of a face drawn on the flat grid of whole numbers, before Placed puts it into space.
struct Flat {
    double X, Y;
};

struct FaceCase {
    const char* What;
    std::vector<Flat> Corners;  // counter-clockwise
    // Every face in the table sets this true; the flag lets ExpectExactCover skip the check for a
    // face that may leave corners out.
    bool EveryCornerUsed;       // no corner left out, so no crack opens beside a neighbouring face
};

// The frame repeats two positions: {0, 0} is both corner 0 and corner 4, and {2, 2} is both corner
// 5 and corner 9, so the hole is walked clockwise inside the outline.
const FaceCase Faces[] = {
    {"triangle", {{0, 0}, {4, 0}, {0, 3}}, true},
    {"convex quad", {{0, 0}, {5, 1}, {4, 4}, {1, 3}}, true},
    {"L", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 5}, {0, 5}}, true},
    {"U", {{0, 0}, {5, 0}, {5, 5}, {4, 5}, {4, 1}, {1, 1}, {1, 5}, {0, 5}}, true},
    {"comb",
     {{0, 0}, {9, 0}, {9, 4}, {8, 4}, {8, 1}, {7, 1}, {7, 4}, {6, 4}, {6, 1}, {5, 1},
      {5, 4}, {4, 4}, {4, 1}, {3, 1}, {3, 4}, {2, 4}, {2, 1}, {1, 1}, {1, 4}, {0, 4}},
     true},
    {"square with a corner in the middle of every side", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},
     true},
    {"strip with a row of corners along one side", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {0, 1}}, true},
    {"L with corners along its inner sides", {{0, 0}, {4, 0}, {4, 1}, {2.5, 1}, {1, 1}, {1, 3}, {1, 5}, {0, 5}}, true},
    {"frame whose hole is joined to the outline by a doubled edge",
     {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}, true},
};

// Shoelace formula: positive for counter-clockwise corners, negative for clockwise. For the
// triangle (0,0), (4,0), (0,3) the terms are 0, 12 and 0, giving 6.
double SignedArea(const std::vector<Flat>& p)
{
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Flat& a = p[i];
        const Flat& b = p[(i + 1) % p.size()];
        twice += a.X * b.Y - b.X * a.Y;
    }
    return twice / 2;
}

double TriangleArea(const Flat& a, const Flat& b, const Flat& c)
{
    // Half the cross product of a→b and a→c, positive when a, b, c turn counter-clockwise; the
    // table's triangle gives (4·3 − 0·0) / 2 = 6.
    return ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X)) / 2;
}

// Even-odd: a doubled edge is crossed twice and so counts for nothing.
bool InsidePolygon(const std::vector<Flat>& p, const Flat& q)
{
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested first.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].Y > q.Y) != (p[j].Y > q.Y) &&
            q.X < (p[j].X - p[i].X) * (q.Y - p[i].Y) / (p[j].Y - p[i].Y) + p[i].X)
            inside = !inside;
    return inside;
}

bool InsideTriangle(const Flat& a, const Flat& b, const Flat& c, const Flat& q)
{
    const double s1 = TriangleArea(a, b, q), s2 = TriangleArea(b, c, q), s3 = TriangleArea(c, a, q);
    // q is strictly inside when all three sub-triangles turn the same way, whichever way the
    // triangle is wound; a point on an edge gives a zero area and counts as outside.
    return (s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0);
}

// The flat corners placed into a plane of space: the face as it lies flat,
// or tilted with its normal mostly along x.
std::vector<FacePoint> Placed(const std::vector<Flat>& corners, bool tilted)
{
    // u and v are where the flat x and y axes go; tilted, u × v = (1.05, −0.175, 0.28). Flat, the
    // face lies in the plane z = 1, moved by (5, −2).
    const double u[3] = {tilted ? 0.3 : 1.0, tilted ? 0.2 : 0.0, tilted ? -1.0 : 0.0};
    const double v[3] = {tilted ? 0.1 : 0.0, 1.0, tilted ? 0.25 : 0.0};
    std::vector<FacePoint> placed;
    // The corners keep their order, so the triangle indices that come back also index the flat
    // corners; coordinates are rounded to float on the way.
    for (const Flat& c : corners)
        placed.push_back({static_cast<float>(5 + c.X * u[0] + c.Y * v[0]), static_cast<float>(-2 + c.X * u[1] + c.Y * v[1]),
                          static_cast<float>(1 + c.X * u[2] + c.Y * v[2])});
    return placed;
}

void ExpectExactCover(const std::vector<Flat>& face, const FaceTriangles& cut, bool everyCornerUsed)
{
    EXPECT_TRUE(cut.Clean);
    // Asserting here ends the check before the loop below reads a triangle that is missing
    // corners.
    ASSERT_EQ(0u, cut.Corners.size() % 3);
    const double area = SignedArea(face);
    double covered = 0;
    std::set<uint32_t> used;
    for (size_t t = 0; t < cut.Corners.size(); t += 3) {
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_LT(cut.Corners[t + k], face.size());
            used.insert(cut.Corners[t + k]);
        }
        const double part = TriangleArea(face[cut.Corners[t]], face[cut.Corners[t + 1]], face[cut.Corners[t + 2]]);
        // A reversed triangle would subtract its area and could hide an overlap from the area sum,
        // so each part must share the face's sign.
        EXPECT_GT(part * area, 0.0) << "triangle " << t / 3 << " is wound as the face";
        covered += part;
    }
    // The tolerance scales with the face: for the area-6 triangle it is 6e-9.
    EXPECT_NEAR(area, covered, std::fabs(area) * 1e-9) << "the triangles cover the face's area";
    if (everyCornerUsed) {
        // used holds corner indices, not positions, so both copies of each of the frame's repeated
        // corners must appear.
        EXPECT_EQ(face.size(), used.size()) << "every corner is a corner of a triangle";
    }

    // Points spread over the face's box, none on a line of the grid of
    // whole numbers the faces are drawn on.
    double width = 0, height = 0;
    for (const Flat& c : face) {
        width = std::max(width, c.X);
        height = std::max(height, c.Y);
    }
    int misplaced = 0;
    // The steps (height/41.3, width/43.7) and odd offsets keep samples off whole-number lines, and
    // the grid runs half a unit past the box so points outside are tested too.
    for (double y = -0.5 + 0.0137; y < height + 0.5; y += height / 41.3)
        for (double x = -0.5 + 0.0071; x < width + 0.5; x += width / 43.7) {
            int holding = 0;
            for (size_t t = 0; t < cut.Corners.size(); t += 3)
                holding += InsideTriangle(face[cut.Corners[t]], face[cut.Corners[t + 1]], face[cut.Corners[t + 2]], {x, y});
            // Inside, a point must lie in exactly one triangle: 2 means an overlap and 0 a gap.
            // Outside, any count above 0 is a triangle reaching out.
            if (holding != (InsidePolygon(face, {x, y}) ? 1 : 0))
                ++misplaced;
        }
    EXPECT_EQ(0, misplaced) << "points covered twice, left uncovered, or covered outside the face";
}

TEST(FaceTriangulation, EachFaceIsCoveredExactlyEitherWayRoundInAnyPlane)
{
    // Nine faces, two windings and two planes make 36 runs.
    for (const FaceCase& c : Faces)
        for (bool clockwise : {false, true})
            for (bool tilted : {false, true}) {
                SCOPED_TRACE(std::string(c.What) + (clockwise ? ", clockwise" : ", counter-clockwise") +
                             (tilted ? ", tilted" : ", flat"));
                std::vector<Flat> face = c.Corners;
                // Reversing the list flips the sign of SignedArea, and ExpectExactCover then
                // expects every triangle to be negative too.
                if (clockwise)
                    face.assign(c.Corners.rbegin(), c.Corners.rend());
                ExpectExactCover(face, TriangulateFace(Placed(face, tilted)), c.EveryCornerUsed);
            }
}

TEST(FaceTriangulation, FacesThatCrossThemselvesAreSplitAndSaySo)
{
    const struct {
        const char* What;
        std::vector<Flat> Corners;
    } cases[] = {
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        {"star drawn in one line", {{0, 0}, {2, 5}, {4, 0}, {-1, 3}, {5, 3}}},
        {"square whose far side is folded over", {{0, 0}, {4, 0}, {4, 4}, {-1, 2}, {5, 2}, {0, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Flat placement, so the signed areas computed on the flat corners match what the
        // triangulator saw.
        const FaceTriangles cut = TriangulateFace(Placed(c.Corners, false));
        EXPECT_FALSE(cut.Clean);
        EXPECT_GE(cut.Corners.size(), 3u) << "what can be split is";
        int forwards = 0, backwards = 0;
        // t + 2 < size skips a trailing partial triangle rather than asserting on the count.
        for (size_t t = 0; t + 2 < cut.Corners.size(); t += 3) {
            ASSERT_LT(std::max({cut.Corners[t], cut.Corners[t + 1], cut.Corners[t + 2]}), c.Corners.size());
            const double part = TriangleArea(c.Corners[cut.Corners[t]], c.Corners[cut.Corners[t + 1]], c.Corners[cut.Corners[t + 2]]);
            (part > 0 ? forwards : backwards) += 1;
        }
        EXPECT_EQ(0, std::min(forwards, backwards)) << "every part faces the same way, so the face shows from one side";
    }
}

TEST(FaceTriangulation, FacesWithoutAreaGiveNoTriangles)
{
    // Collinear corners, three copies of one point, and a face of two corners.
    for (const std::vector<Flat>& corners : {std::vector<Flat>{{0, 0}, {1, 1}, {3, 3}, {2, 2}},
                                             std::vector<Flat>{{1, 1}, {1, 1}, {1, 1}},
                                             std::vector<Flat>{{0, 0}, {1, 0}}}) {
        // Tilted, so these faces are judged off the axis planes too.
        const FaceTriangles cut = TriangulateFace(Placed(corners, true));
        EXPECT_TRUE(cut.Corners.empty()) << corners.size() << " corners";
    }
}

}  // namespace
