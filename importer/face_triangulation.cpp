#include "importer/face_triangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Never less than the distance, and quicker.
double Span(const Point2& a, const Point2& b)
{
    return std::fabs(b.X - a.X) + std::fabs(b.Y - a.Y);
}

// Which side of the line from a through b the point q lies on: 1 left, -1
// right, 0 on it. The corners are floats, rounded from the file's decimals:
// `slack` is how far that rounding may move a point, so corners drawn on
// one line count as on it.
int Side(const Point2& a, const Point2& b, const Point2& q, double slack)
{
    const double turn = Turn(a, b, q);
    const double tolerance = slack * (Span(a, b) + Span(a, q));
    return turn > tolerance ? 1 : turn < -tolerance ? -1 : 0;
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
bool EdgesCross(const Point2& a, const Point2& b, const Point2& c, const Point2& d, double slack)
{
    return Side(a, b, c, slack) * Side(a, b, d, slack) < 0 && Side(c, d, a, slack) * Side(c, d, b, slack) < 0;
}

bool CrossesItself(const std::vector<Point2>& p, double slack)
{
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;  // neighbours through the closing edge
            if (EdgesCross(p[i], p[i + 1], p[j], p[(j + 1) % n], slack))
                return true;
        }
    return false;
}

class EarClipping {
public:
    EarClipping(const std::vector<Point2>& points, double slack) : p_(points), slack_(slack)
    {
        // Corners repeated one after the other add nothing.
        for (uint32_t i = 0; i < p_.size(); ++i)
            if (ring_.empty() || !SamePlace(p_[ring_.back()], p_[i]))
                ring_.push_back(i);
        while (ring_.size() > 1 && SamePlace(p_[ring_.front()], p_[ring_.back()]))
            ring_.pop_back();
    }

    // Clips ears until three corners are left; false when it had to cut a
    // corner that was no ear. `crossed`: the face has no winding of its own.
    bool Run(std::vector<uint32_t>& triangles, bool crossed)
    {
        forced_ = crossed;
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
            forced_ = true;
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
        return !forced_;
    }

private:
    size_t Before(size_t i) const { return (i + ring_.size() - 1) % ring_.size(); }
    size_t After(size_t i) const { return (i + 1) % ring_.size(); }
    double TurnAt(size_t i) const { return Turn(p_[ring_[Before(i)]], p_[ring_[i]], p_[ring_[After(i)]]); }
    bool Convex(size_t i) const { return Side(p_[ring_[Before(i)]], p_[ring_[i]], p_[ring_[After(i)]], slack_) > 0; }

    bool IsEar(size_t i) const
    {
        if (!Convex(i))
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
            if (Side(a, b, q, slack_) >= 0 && Side(b, c, q, slack_) >= 0 && Side(c, a, q, slack_) >= 0)
                return false;
        }
        return true;
    }

    // A triangle of no area is dropped; its corner goes all the same. Once
    // the face is known to cross itself, a part wound the other way is
    // turned round, so the whole face shows from its front.
    void Clip(size_t i, std::vector<uint32_t>& triangles)
    {
        const int side = Side(p_[ring_[Before(i)]], p_[ring_[i]], p_[ring_[After(i)]], slack_);
        if (side > 0 || (forced_ && side < 0)) {
            triangles.push_back(ring_[side > 0 ? Before(i) : After(i)]);
            triangles.push_back(ring_[i]);
            triangles.push_back(ring_[side > 0 ? After(i) : Before(i)]);
        }
        ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const std::vector<Point2>& p_;
    double slack_;
    bool forced_ = false;
    std::vector<uint32_t> ring_;
};

}  // namespace

FaceTriangles TriangulateFace(const std::vector<FacePoint>& corners)
{
    FaceTriangles result;
    if (corners.size() < 3)
        return result;
    double largest = 0, perimeter = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const FacePoint& a = corners[i];
        const FacePoint& b = corners[(i + 1) % corners.size()];
        largest = std::max({largest, std::fabs(static_cast<double>(a.X)), std::fabs(static_cast<double>(a.Y)),
                            std::fabs(static_cast<double>(a.Z))});
        perimeter += std::sqrt((static_cast<double>(b.X) - a.X) * (static_cast<double>(b.X) - a.X) +
                               (static_cast<double>(b.Y) - a.Y) * (static_cast<double>(b.Y) - a.Y) +
                               (static_cast<double>(b.Z) - a.Z) * (static_cast<double>(b.Z) - a.Z));
    }
    // A few times the spacing of floats as large as the corners.
    const double slack = 4 * largest * std::numeric_limits<float>::epsilon();
    // Less area than rounding every corner could make up is no area.
    const double noArea = 2 * slack * perimeter;
    auto length = [](const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };

    double normal[3];
    NewellNormal(corners, normal);
    const bool hasArea = length(normal) > noArea;
    if (!hasArea) {
        LargestCornerNormal(corners, normal);
        if (!(length(normal) > noArea))
            return result;  // every corner on one line
    }
    const std::vector<Point2> points = InPlane(corners, normal);
    EarClipping clipping(points, slack);
    const bool clipped = clipping.Run(result.Corners, !hasArea);
    result.Clean = clipped && !CrossesItself(points, slack);
    return result;
}
