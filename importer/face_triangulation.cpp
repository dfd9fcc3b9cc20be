#include "importer/face_triangulation.h"

#include <algorithm>
#include <cmath>

namespace {

struct Point2 {
    double X, Y;
};

bool SamePlace(const Point2& a, const Point2& b)
{
    return a.X == b.X && a.Y == b.Y;
}

// Twice the signed area of a, b, c: above zero when they turn left.
double Turn(const Point2& a, const Point2& b, const Point2& c)
{
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

// Newell's sum over the edges: the normal of the face's own winding, also
// for a concave or slightly bent face, and zero for one without area.
void NewellNormal(const std::vector<FacePoint>& corners, double normal[3])
{
    normal[0] = normal[1] = normal[2] = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const FacePoint& a = corners[i];
        const FacePoint& b = corners[(i + 1) % corners.size()];
        normal[0] += (static_cast<double>(a.Y) - b.Y) * (static_cast<double>(a.Z) + b.Z);
        normal[1] += (static_cast<double>(a.Z) - b.Z) * (static_cast<double>(a.X) + b.X);
        normal[2] += (static_cast<double>(a.X) - b.X) * (static_cast<double>(a.Y) + b.Y);
    }
}

// A face crossing itself has no normal of its own to speak of (a bow tie's
// halves cancel): the largest corner triangle gives a plane to work in.
void LargestCornerNormal(const std::vector<FacePoint>& corners, double normal[3])
{
    double best = -1;
    const FacePoint& o = corners[0];
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        const double a[3] = {static_cast<double>(corners[i].X) - o.X, static_cast<double>(corners[i].Y) - o.Y,
                             static_cast<double>(corners[i].Z) - o.Z};
        const double b[3] = {static_cast<double>(corners[i + 1].X) - o.X, static_cast<double>(corners[i + 1].Y) - o.Y,
                             static_cast<double>(corners[i + 1].Z) - o.Z};
        const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double size = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        if (size > best) {
            best = size;
            std::copy(c, c + 3, normal);
        }
    }
}

// The corners seen along the normal's strongest axis, turned so the face
// winds counter-clockwise.
std::vector<Point2> InPlane(const std::vector<FacePoint>& corners, const double normal[3])
{
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(normal[k]) > std::fabs(normal[axis]))
            axis = k;
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    if (normal[axis] < 0)
        std::swap(u, v);
    std::vector<Point2> points;
    for (const FacePoint& c : corners) {
        const float p[3] = {c.X, c.Y, c.Z};
        points.push_back({p[u], p[v]});
    }
    return points;
}

// True when two edges cross at a point inside both; edges that only touch
// or run along each other (a hole joined by a doubled edge) do not count.
bool EdgesCross(const Point2& a, const Point2& b, const Point2& c, const Point2& d, double straight)
{
    const double c1 = Turn(a, b, c), d1 = Turn(a, b, d), a1 = Turn(c, d, a), b1 = Turn(c, d, b);
    return ((c1 > straight && d1 < -straight) || (c1 < -straight && d1 > straight)) &&
           ((a1 > straight && b1 < -straight) || (a1 < -straight && b1 > straight));
}

bool CrossesItself(const std::vector<Point2>& p, double straight)
{
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;  // neighbours through the closing edge
            if (EdgesCross(p[i], p[i + 1], p[j], p[(j + 1) % n], straight))
                return true;
        }
    return false;
}

class EarClipping {
public:
    EarClipping(const std::vector<Point2>& points, double straight) : p_(points), straight_(straight)
    {
        // Corners repeated one after the other add nothing.
        for (uint32_t i = 0; i < p_.size(); ++i)
            if (ring_.empty() || !SamePlace(p_[ring_.back()], p_[i]))
                ring_.push_back(i);
        while (ring_.size() > 1 && SamePlace(p_[ring_.front()], p_[ring_.back()]))
            ring_.pop_back();
    }

    // Clips ears until three corners are left; false when it had to cut a
    // corner that was no ear.
    bool Run(std::vector<uint32_t>& triangles)
    {
        bool clean = true;
        size_t at = 0, sinceClip = 0;
        while (ring_.size() > 3) {
            at %= ring_.size();
            if (IsEar(at)) {
                Clip(at, triangles);
                sinceClip = 0;
                continue;  // `at` now names the corner after the ear
            }
            ++at;
            if (++sinceClip < ring_.size())
                continue;
            // A whole round without an ear: the face crosses itself. The
            // corner that turns left most goes next.
            clean = false;
            size_t best = 0;
            for (size_t i = 1; i < ring_.size(); ++i)
                if (TurnAt(i) > TurnAt(best))
                    best = i;
            Clip(best, triangles);
            at = best;
            sinceClip = 0;
        }
        if (ring_.size() == 3)
            Clip(1, triangles);
        return clean;
    }

private:
    size_t Before(size_t i) const { return (i + ring_.size() - 1) % ring_.size(); }
    size_t After(size_t i) const { return (i + 1) % ring_.size(); }
    double TurnAt(size_t i) const { return Turn(p_[ring_[Before(i)]], p_[ring_[i]], p_[ring_[After(i)]]); }

    bool IsEar(size_t i) const
    {
        if (TurnAt(i) <= straight_)
            return false;
        const Point2& a = p_[ring_[Before(i)]];
        const Point2& b = p_[ring_[i]];
        const Point2& c = p_[ring_[After(i)]];
        for (size_t k = After(After(i)); k != Before(i); k = After(k)) {
            const Point2& q = p_[ring_[k]];
            // A corner met again where a hole is joined to the outline.
            if (SamePlace(q, a) || SamePlace(q, b) || SamePlace(q, c))
                continue;
            // On the edge counts as inside: cutting there would leave the
            // rest of the face touching itself.
            if (Turn(a, b, q) >= -straight_ && Turn(b, c, q) >= -straight_ && Turn(c, a, q) >= -straight_)
                return false;
        }
        return true;
    }

    // A triangle of no area is dropped; its corner goes all the same.
    void Clip(size_t i, std::vector<uint32_t>& triangles)
    {
        if (TurnAt(i) > straight_) {
            triangles.push_back(ring_[Before(i)]);
            triangles.push_back(ring_[i]);
            triangles.push_back(ring_[After(i)]);
        }
        ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const std::vector<Point2>& p_;
    double straight_;
    std::vector<uint32_t> ring_;
};

}  // namespace

FaceTriangles TriangulateFace(const std::vector<FacePoint>& corners)
{
    FaceTriangles result;
    if (corners.size() < 3)
        return result;
    double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const FacePoint& c : corners) {
        const float p[3] = {c.X, c.Y, c.Z};
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], static_cast<double>(p[k]));
            high[k] = std::max(high[k], static_cast<double>(p[k]));
        }
    }
    const double size = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    // Turns this small are corners on a straight line, give or take the
    // rounding of the file's decimals.
    const double straight = size * size * 1e-7;
    if (!(straight > 0))
        return result;

    double normal[3];
    NewellNormal(corners, normal);
    const bool hasArea = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]) > straight;
    if (!hasArea) {
        LargestCornerNormal(corners, normal);
        if (std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]) <= straight)
            return result;  // every corner on one line
    }
    const std::vector<Point2> points = InPlane(corners, normal);
    EarClipping clipping(points, straight);
    const bool clipped = clipping.Run(result.Corners);
    result.Clean = hasArea && clipped && !CrossesItself(points, straight);
    return result;
}
