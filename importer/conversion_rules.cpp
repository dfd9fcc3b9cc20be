/*
 * Functions that prepare an imported model for use as a scene: checking positions, making normals
 * unit length, mirroring z, adding back faces, and measuring, centring and scaling the model.
 * FrameModel places four camera stops round the centred model and sets the zoom range. Other
 * functions derive a model colour from materials and textures, a contrasting background, captions
 * for the stops, and a package name fit for a folder. Models and subsets are changed in place or
 * values are returned, and no state is kept between calls.
 */
#include "importer/conversion_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <map>
#include <tuple>

namespace {

void Cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Length(const float v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

float Luminance(const Colour& c)
{
    // These are the Rec. 709 luminance weights, so green counts most and blue least.
    return 0.2126f * c.Red + 0.7152f * c.Green + 0.0722f * c.Blue;
}

}  // namespace

bool PositionsAreFinite(const ImportedModel& model, std::string& error)
{
    for (const ImportedSubset& subset : model.Subsets)
        for (const ImportedVertex& v : subset.Vertices)
            for (float p : v.Position)
                if (!std::isfinite(p)) {
                    error = "it has vertex positions that are not finite numbers";
                    return false;
                }
    return true;
}

void CompleteNormals(ImportedSubset& subset)
{
    // Given normals are made unit length in place. A single missing, zero-length or non-finite
    // normal makes the whole subset's normals recomputed below, the ones already normalised
    // included.
    bool usable = subset.HasNormals;
    for (size_t i = 0; usable && i < subset.Vertices.size(); ++i) {
        float* n = subset.Vertices[i].Normal;
        const float length = Length(n);
        if (!std::isfinite(length) || length < 1e-12f)
            usable = false;
        else
            for (int k = 0; k < 3; ++k)
                n[k] /= length;
    }
    // Set before the early return because, either way, every vertex ends with a unit normal.
    subset.HasNormals = true;
    if (usable)
        return;
    // Vertices at one position share the sum, so a mesh split along its
    // texture seams is still smooth across them.
    std::map<std::tuple<float, float, float>, std::array<float, 3>> sums;
    auto key = [](const ImportedVertex& v) { return std::make_tuple(v.Position[0], v.Position[1], v.Position[2]); };
    // The cross product's length is twice the triangle's area, so larger faces weigh more at each
    // shared corner. Leftover indices short of a whole triangle are skipped.
    for (size_t t = 0; t + 2 < subset.Indices.size(); t += 3) {
        const ImportedVertex* corner[3] = {&subset.Vertices[subset.Indices[t]], &subset.Vertices[subset.Indices[t + 1]],
                                           &subset.Vertices[subset.Indices[t + 2]]};
        float e1[3], e2[3], face[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = corner[1]->Position[k] - corner[0]->Position[k];
            e2[k] = corner[2]->Position[k] - corner[0]->Position[k];
        }
        Cross(e1, e2, face);
        for (const ImportedVertex* c : corner) {
            auto& sum = sums.emplace(key(*c), std::array<float, 3>{0, 0, 0}).first->second;
            for (int k = 0; k < 3; ++k)
                sum[k] += face[k];
        }
    }
    for (ImportedVertex& v : subset.Vertices) {
        const auto found = sums.find(key(v));
        float n[3] = {0, 0, 0};
        if (found != sums.end())
            std::copy(found->second.begin(), found->second.end(), n);
        const float length = Length(n);
        for (int k = 0; k < 3; ++k)
            v.Normal[k] = length > 0 ? n[k] / length : (k == 1 ? 1.0f : 0.0f);
    }
}

void ToLeftHanded(ImportedModel& model)
{
    for (ImportedSubset& subset : model.Subsets) {
        for (ImportedVertex& v : subset.Vertices) {
            // Mirroring z changes the frame's handedness, so each normal's z is flipped along with
            // the position's.
            v.Position[2] = -v.Position[2];
            v.Normal[2] = -v.Normal[2];
            // The texture's V is flipped when it counts from the bottom; for example, v = 0.25
            // becomes 0.75. The flag is then cleared, since V now counts from the top.
            if (model.UvFromBottom)
                v.Uv[1] = 1.0f - v.Uv[1];
        }
        // The mirror reverses each triangle's winding. Swapping the last two corners restores it,
        // so front faces stay front faces.
        for (size_t t = 0; t + 2 < subset.Indices.size(); t += 3)
            std::swap(subset.Indices[t + 1], subset.Indices[t + 2]);
    }
    model.UvFromBottom = false;
}

void AddBackFaces(ImportedSubset& subset)
{
    // The counts are taken before anything is appended, so both loops cover only the original
    // vertices and triangles.
    const size_t vertices = subset.Vertices.size(), indices = subset.Indices.size();
    for (size_t i = 0; i < vertices; ++i) {
        ImportedVertex back = subset.Vertices[i];
        for (float& n : back.Normal)
            n = -n;
        subset.Vertices.push_back(back);
    }
    for (size_t t = 0; t + 2 < indices; t += 3) {
        // Copy i sits at i + vertices. Its corners go in the order 0, 2, 1, which reverses the
        // winding to match the negated normals. For example, a subset with 4 vertices and triangle
        // (0,1,2) gains triangle (4,6,5).
        subset.Indices.push_back(static_cast<uint32_t>(subset.Indices[t] + vertices));
        subset.Indices.push_back(static_cast<uint32_t>(subset.Indices[t + 2] + vertices));
        subset.Indices.push_back(static_cast<uint32_t>(subset.Indices[t + 1] + vertices));
    }
}

ModelSphere BoundingSphere(const ImportedModel& model)
{
    // Only vertices that an index uses widen the box.
    float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const ImportedSubset& subset : model.Subsets)
        for (uint32_t index : subset.Indices)
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], subset.Vertices[index].Position[k]);
                high[k] = std::max(high[k], subset.Vertices[index].Position[k]);
            }
    ModelSphere sphere{{0, 0, 0}, 0};
    // With no index at all the box stays inverted, and the result is a zero sphere at the origin.
    if (low[0] > high[0])
        return sphere;
    for (int k = 0; k < 3; ++k)
        sphere.Centre[k] = (low[k] + high[k]) / 2;
    double farthest = 0;
    for (const ImportedSubset& subset : model.Subsets)
        for (uint32_t index : subset.Indices) {
            const float* p = subset.Vertices[index].Position;
            double d = 0;
            for (int k = 0; k < 3; ++k)
                d += (static_cast<double>(p[k]) - sphere.Centre[k]) * (static_cast<double>(p[k]) - sphere.Centre[k]);
            farthest = std::max(farthest, d);
        }
    sphere.Radius = static_cast<float>(std::sqrt(farthest));
    return sphere;
}

void CentreAndScale(ImportedModel& model, const ModelSphere& sphere, float radius)
{
    // For example, a sphere of radius 5 scaled to radius 1 gives scale 0.2, so a point 5 from the
    // centre ends 1 from the origin. A zero-radius sphere is only moved. Every vertex is moved,
    // whether a triangle uses it or not.
    const double scale = sphere.Radius > 0 ? static_cast<double>(radius) / sphere.Radius : 1.0;
    for (ImportedSubset& subset : model.Subsets)
        for (ImportedVertex& v : subset.Vertices)
            for (int k = 0; k < 3; ++k)
                v.Position[k] = static_cast<float>((v.Position[k] - sphere.Centre[k]) * scale);
}

namespace {

const double Pi = 3.14159265358979;
// Half of the vertical field of view, so the whole view spans pi / 4.
const double HalfLens = Pi / 8;
// The stops' angle above the horizon, in radians.
const double StopElevation = 0.35;
// How much of the picture the model may take at most, and on how narrow a
// screen.
const double FitShare = 0.9;
const double NarrowestAspect = 4.0 / 3.0;
// The near plane, and a little more, kept clear of the model.
const double NearClearance = 1.2;

struct StopView {
    double Towards[3];  // from the model to the camera
    double Right[3];
    double Up[3];
};

// The front faces the camera at azimuth 3/2 pi; the first stop looks at it
// from a little to the right, the others go round a quarter at a time.
StopView ViewFromStop(int index)
{
    const double azimuth = 1.5 * Pi + Pi / 6 + index * Pi / 2;
    // Towards is a unit vector: cos(StopElevation) of it lies in the horizontal plane at the
    // azimuth, and sin(StopElevation) of it points up.
    StopView view = {{std::cos(azimuth) * std::cos(StopElevation), std::sin(StopElevation),
                      std::sin(azimuth) * std::cos(StopElevation)},
                     {},
                     {}};
    // As the wallpaper's look-at builds them, with +y up.
    const double* w = view.Towards;
    // `side` is the horizontal length of Towards, cos(StopElevation), which is not zero at this
    // elevation. Right is horizontal and perpendicular to Towards, and Up is perpendicular to
    // both.
    const double side = std::sqrt(w[0] * w[0] + w[2] * w[2]);
    view.Right[0] = -w[2] / side;
    view.Right[2] = w[0] / side;
    view.Up[0] = -w[1] * w[0] / side;
    view.Up[1] = side;
    view.Up[2] = -w[1] * w[2] / side;
    return view;
}

double Dot(const double a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Every position a triangle uses, once per subset.
template <typename Visit>
void ForEachDrawnPosition(const ImportedModel& model, Visit visit)
{
    for (const ImportedSubset& subset : model.Subsets) {
        // Used vertices are marked, so each is visited once per subset however many triangles
        // share it.
        std::vector<bool> drawn(subset.Vertices.size(), false);
        for (uint32_t index : subset.Indices)
            drawn[index] = true;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i])
                visit(subset.Vertices[i].Position);
    }
}

// The model's height in the picture from `distance` along the view, as a
// share of the screen's height.
double PictureHeight(const ImportedModel& model, const StopView& view, double distance)
{
    double top = -INFINITY, bottom = INFINITY;
    ForEachDrawnPosition(model, [&](const float* p) {
        // The camera sits at `distance` along Towards, so a point's depth in front of it is
        // distance minus its Towards component. Dividing by depth times tan(HalfLens) maps the
        // screen's height onto -1..1.
        const double y = Dot(view.Up, p) / ((distance - Dot(view.Towards, p)) * std::tan(HalfLens));
        top = std::max(top, y);
        bottom = std::min(bottom, y);
    });
    // Half of the span, since the screen spans 2. For example, a top of 0.5 and a bottom of -0.3
    // give 0.4.
    return top > bottom ? (top - bottom) / 2 : 0;
}

}  // namespace

SceneFraming FrameModel(const ImportedModel& model, float radius)
{
    SceneFraming framing;
    StopView views[4];
    for (int i = 0; i < 4; ++i)
        views[i] = ViewFromStop(i);

    // Nearest distance at which every stop sees the whole model with a margin.
    double fits = 0;
    // The half-height a point may take per unit of depth, once the margin is left.
    const double lens = FitShare * std::tan(HalfLens);
    ForEachDrawnPosition(model, [&](const float* p) {
        for (const StopView& view : views) {
            const double depth = Dot(view.Towards, p);
            // A point with component d towards the camera and offset u fits within the margin once
            // the camera is at least d + |u| / lens away. Sideways the screen is at least 4:3
            // wide, so the sideways bound divides by lens times that aspect. The largest bound
            // over all points and stops wins.
            fits = std::max(fits, depth + std::fabs(Dot(view.Up, p)) / lens);
            fits = std::max(fits, depth + std::fabs(Dot(view.Right, p)) / (lens * NarrowestAspect));
        }
    });
    // Between two stops the camera moves straight, cutting the corner: half
    // way it is nearer the model by this share.
    double halfWay[3];
    for (int k = 0; k < 3; ++k)
        halfWay[k] = (views[0].Towards[k] + views[1].Towards[k]) / 2;
    // Both stops share an elevation and are a quarter turn apart, so the half-way vector has
    // length sqrt((1 + sin²(0.35)) / 2), about 0.75.
    const double corner = std::sqrt(halfWay[0] * halfWay[0] + halfWay[1] * halfWay[1] + halfWay[2] * halfWay[2]);
    // Dividing by that length pushes the stops out, so even the middle of a straight move stays
    // radius + NearClearance from the centre.
    const double nearest = std::max(fits, (radius + NearClearance) / corner);

    // The picture shrinks as the camera backs away: the distance where it is
    // FramedHeight high, unless the nearest allowed already shows it smaller.
    double distance = nearest;
    // The picture shrinks as the distance grows. Doubling `high` brackets the point where it drops
    // to FramedHeight, and 30 halvings narrow the bracket to about 2^-30 of its width. `high` is
    // kept because it is the side where the picture is no taller than FramedHeight.
    if (PictureHeight(model, views[0], nearest) > FramedHeight) {
        double low = nearest, high = nearest * 2;
        while (PictureHeight(model, views[0], high) > FramedHeight)
            high *= 2;
        for (int step = 0; step < 30; ++step) {
            const double middle = (low + high) / 2;
            (PictureHeight(model, views[0], middle) > FramedHeight ? low : high) = middle;
        }
        distance = high;
    }

    // Distance at which the whole sphere fits the view: the user's zoom
    // reaches from a little inside it to well beyond.
    const double sphereFits = radius / std::sin(HalfLens);
    // RadiusMin is capped at the chosen distance and RadiusMax is at least 1.5 times it, so the
    // stops always lie inside the zoom range.
    framing.RadiusMin = static_cast<float>(std::min(std::max(radius + NearClearance, sphereFits * 0.6), distance));
    framing.RadiusMax = static_cast<float>(std::max(sphereFits * 2.5, distance * 1.5));
    framing.AngleLower = 0.0f;
    framing.AngleHigher = 1.2f;
    for (const StopView& view : views)
        framing.Stops.push_back({static_cast<float>(view.Towards[0] * distance), static_cast<float>(view.Towards[1] * distance),
                                 static_cast<float>(view.Towards[2] * distance)});
    return framing;
}

Colour AverageColour(const ImportedModel& model)
{
    std::vector<Colour> pictures;
    for (const ImportedImage& image : model.Images) {
        double sum[3] = {0, 0, 0};
        const size_t pixels = image.Rgba.size() / 4;
        // About 4096 pixels are sampled per image. For example, 1,000,000 pixels give a step of
        // 244 and about 4099 samples.
        const size_t step = std::max<size_t>(1, pixels / 4096);
        size_t seen = 0;
        for (size_t i = 0; i < pixels; i += step, ++seen)
            for (int k = 0; k < 3; ++k)
                sum[k] += image.Rgba[i * 4 + k] / 255.0;
        // An image with no pixels divides by 1 and averages to black.
        seen = std::max<size_t>(seen, 1);
        pictures.push_back({static_cast<float>(sum[0] / seen), static_cast<float>(sum[1] / seen),
                            static_cast<float>(sum[2] / seen)});
    }
    double sum[3] = {0, 0, 0}, weight = 0;
    for (const ImportedSubset& subset : model.Subsets) {
        // Each subset weighs by its triangle count.
        const double triangles = static_cast<double>(subset.Indices.size() / 3);
        Colour c{subset.Material.Diffuse[0], subset.Material.Diffuse[1], subset.Material.Diffuse[2]};
        // A negative or out-of-range image index leaves the diffuse colour alone.
        if (subset.Material.Image >= 0 && subset.Material.Image < static_cast<int>(pictures.size())) {
            const Colour& p = pictures[subset.Material.Image];
            c = {c.Red * p.Red, c.Green * p.Green, c.Blue * p.Blue};
        }
        sum[0] += c.Red * triangles;
        sum[1] += c.Green * triangles;
        sum[2] += c.Blue * triangles;
        weight += triangles;
    }
    // A model without triangles gets mid grey.
    if (weight <= 0)
        return {0.5f, 0.5f, 0.5f};
    return {static_cast<float>(sum[0] / weight), static_cast<float>(sum[1] / weight), static_cast<float>(sum[2] / weight)};
}

Colour BackgroundFor(const Colour& model)
{
    // A bright model, with luminance above 0.42, gets a dark grey; a dark model gets a light one.
    const float grey = Luminance(model) > 0.42f ? 0.16f : 0.84f;
    // The opposite hue, a little of it: a tint, not a colour of its own.
    const float mean = (model.Red + model.Green + model.Blue) / 3;
    const float tint[3] = {mean - model.Red, mean - model.Green, mean - model.Blue};
    // For example, model (0.8, 0.2, 0.2) has luminance about 0.33 and so grey 0.84. Its mean is
    // 0.4 and its tint (-0.4, 0.2, 0.2), which gives (0.74, 0.89, 0.89).
    Colour out{grey + 0.25f * tint[0], grey + 0.25f * tint[1], grey + 0.25f * tint[2]};
    out.Red = std::min(1.0f, std::max(0.0f, out.Red));
    out.Green = std::min(1.0f, std::max(0.0f, out.Green));
    out.Blue = std::min(1.0f, std::max(0.0f, out.Blue));
    return out;
}

std::vector<std::wstring> StopCaptions(const std::wstring& name)
{
    // One caption per stop, in the order FrameModel builds the stops. '#' is refused in package
    // names, so a name made here never contains the "#n" the captions add.
    return {name, name + L"#nright side", name + L"#nfrom behind", name + L"#nleft side"};
}

static bool AllowedInName(wchar_t c)
{
    // Testing c >= 0x20 first also keeps wcschr from matching the list's terminator for a zero
    // character.
    return c >= 0x20 && !wcschr(L"\\/:*?\"<>|#", c);
}

std::wstring PackageNameFromPath(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    // The stem is the text after the last slash or backslash.
    std::wstring stem = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    const size_t dot = stem.find_last_of(L'.');
    // `dot > 0` keeps a name such as ".hidden" whole instead of erasing it to nothing. For
    // example, "C:\models\car.v2.obj" gives "car.v2".
    if (dot != std::wstring::npos && dot > 0)
        stem.erase(dot);
    std::wstring name;
    for (wchar_t c : stem)
        name += AllowedInName(c) ? c : L'_';
    // A trailing dot or blank is dropped by the file system.
    while (!name.empty() && (name.back() == L'.' || name.back() == L' '))
        name.pop_back();
    while (!name.empty() && name.front() == L' ')
        name.erase(0, 1);
    // Forty characters is the same limit IsUsablePackageName enforces.
    if (name.size() > 40)
        name.resize(40);
    // For example, "   .x" has the stem "   ", which trims to nothing and so becomes "Model".
    return name.empty() ? std::wstring(L"Model") : name;
}

bool IsUsablePackageName(const std::wstring& name)
{
    // Refuses an empty or over-long name, and a name with an end the file system would change: a
    // trailing dot or blank, or a leading blank.
    if (name.empty() || name.size() > 40 || name.back() == L'.' || name.back() == L' ' || name.front() == L' ')
        return false;
    if (name == L"." || name == L"..")
        return false;
    return std::all_of(name.begin(), name.end(), AllowedInName);
}
