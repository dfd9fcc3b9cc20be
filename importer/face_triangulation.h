// Cutting a face of many corners into triangles that cover exactly the face:
// ear clipping in the face's own plane, so concave faces keep their shape.
#pragma once
#include <cstdint>
#include <vector>

struct FacePoint {
    float X, Y, Z;
};

struct FaceTriangles {
    // Three a triangle, as places in the face's list of corners, each
    // triangle wound as the face is.
    std::vector<uint32_t> Corners;
    // False when the face crosses itself: the triangles are then the best
    // split found, not an exact cover.
    bool Clean = true;
};

// A face without area (every corner on one line) gives no triangles.
FaceTriangles TriangulateFace(const std::vector<FacePoint>& corners);
