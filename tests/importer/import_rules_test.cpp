// The importer's conversion rules over tables of plain values.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <algorithm>
#include <cmath>

#include "importer/conversion_rules.h"
#include "importer/descriptor_writer.h"
#include "importer/import_arguments.h"
#include "importer/package_writer.h"
#include "importer/x_file_writer.h"

namespace {

// The normal is left at zero, so a subset made of these vertices has no usable normals until
// CompleteNormals runs. The braces fill position, normal and texture coordinate in that order, as
// the tests read them back.
ImportedVertex Vertex(float x, float y, float z, float u = 0, float v = 0)
{
    return {{x, y, z}, {0, 0, 0}, {u, v}};
}

// One triangle, counter-clockwise seen from +z (its front, right-handed).
ImportedModel OneTriangle(bool uvFromBottom)
{
    ImportedModel model;
    ImportedSubset subset;
    // Corners (0,0), (1,0) and (0,1) at z = 1. The cross product of the two edges from the first
    // corner is (0,0,1), so the front faces +z. The v values are 0.25, 0.25 and 1.0.
    subset.Vertices = {Vertex(0, 0, 1, 0.0f, 0.25f), Vertex(1, 0, 1, 1.0f, 0.25f), Vertex(0, 1, 1, 0.0f, 1.0f)};
    subset.Indices = {0, 1, 2};
    model.Subsets.push_back(subset);
    model.UvFromBottom = uvFromBottom;
    return model;
}

// How a triangle turns on the screen of a camera at -z looking along +z
// (x right, y up): negative is clockwise, the front Direct3D keeps.
float ScreenTurn(const ImportedSubset& s)
{
    const float* a = s.Vertices[s.Indices[0]].Position;
    const float* b = s.Vertices[s.Indices[1]].Position;
    const float* c = s.Vertices[s.Indices[2]].Position;
    // The z part of the cross product of the edges a→b and a→c in x and y. For OneTriangle it is
    // 1·1 − 0·0 = 1; after ToLeftHanded reorders the indices to 0, 2, 1 it is 0·0 − 1·1 = −1.
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

TEST(ImportRules, LeftHandedKeepsLeftAndRightAndTheFrontFacingTheFrontCamera)
{
    ImportedModel model = OneTriangle(false);
    // Normals are computed before the mirror, so the checks after it see ToLeftHanded turn an
    // existing normal rather than compute a new one.
    CompleteNormals(model.Subsets[0]);
    ASSERT_FLOAT_EQ(1.0f, model.Subsets[0].Vertices[0].Normal[2]) << "computed normal follows the counter-clockwise front";
    ToLeftHanded(model);
    const ImportedSubset& s = model.Subsets[0];
    EXPECT_FLOAT_EQ(-1.0f, s.Vertices[0].Position[2]) << "z is mirrored";
    EXPECT_FLOAT_EQ(1.0f, s.Vertices[1].Position[0]) << "x, the model's right, stays";
    EXPECT_FLOAT_EQ(-1.0f, s.Vertices[0].Normal[2]) << "the normal turns with the mirror";
    EXPECT_LT(ScreenTurn(s), 0.0f) << "the front now faces a camera at -z, where the front stop is";
    // The mirror changes only z, and ScreenTurn reads only x and y, so the turn becomes negative
    // only because the last two indices are swapped.
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 1}), s.Indices);
}

TEST(ImportRules, TextureRowsFromTheBottomAreTurnedOnlyForModelsThatCountSo)
{
    // The triangle's rows are 0.25 and 1.0, the top edge included.
    struct Case {
        bool FromBottom;
        float FirstV;
        float ThirdV;
    } cases[] = {{true, 0.75f, 0.0f}, {false, 0.25f, 1.0f}};
    for (const Case& c : cases) {
        ImportedModel model = OneTriangle(c.FromBottom);
        ToLeftHanded(model);
        EXPECT_FLOAT_EQ(c.FirstV, model.Subsets[0].Vertices[0].Uv[1]) << "from bottom " << c.FromBottom;
        EXPECT_FLOAT_EQ(c.ThirdV, model.Subsets[0].Vertices[2].Uv[1]) << "from bottom " << c.FromBottom;
        // The flag reads false afterwards in both cases.
        EXPECT_FALSE(model.UvFromBottom);
    }
}

TEST(ImportRules, NormalsAreComputedSmoothOrRepairedAndKeptWhenSound)
{
    // A corner of a cube: three faces meeting at the origin, seen from outside.
    ImportedSubset corner;
    corner.Vertices = {Vertex(0, 0, 0), Vertex(-1, 0, 0), Vertex(0, -1, 0), Vertex(0, 0, -1)};
    // Three triangles share vertex 0: (0,1,2) lies in z = 0 with face normal (0,0,1), (0,3,1) in y
    // = 0 with (0,1,0), and (0,2,3) in x = 0 with (1,0,0). Their sum (1,1,1), normalised, gives
    // 0.57735 per component, the smooth normal expected at vertex 0.
    corner.Indices = {0, 1, 2, 0, 3, 1, 0, 2, 3};
    // Missing, zero-length and non-finite normals are replaced by the computed one. A finite,
    // non-zero normal keeps its direction and is only scaled to length 1, as (0,3,0) → (0,1,0).
    struct Case {
        const char* What;
        bool HasNormals;
        float Given[3];
        float Expected[3];
    } cases[] = {
        {"missing", false, {0, 0, 0}, {0.57735f, 0.57735f, 0.57735f}},
        {"zero length", true, {0, 0, 0}, {0.57735f, 0.57735f, 0.57735f}},
        {"not finite", true, {INFINITY, 0, 0}, {0.57735f, 0.57735f, 0.57735f}},
        {"unnormalised", true, {0, 3, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy of the corner, with only the given normals changed.
        ImportedSubset s = corner;
        s.HasNormals = c.HasNormals;
        for (ImportedVertex& v : s.Vertices)
            std::copy(c.Given, c.Given + 3, v.Normal);
        CompleteNormals(s);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.Expected[k], s.Vertices[0].Normal[k], 1e-4) << c.What << " component " << k;
        // HasNormals is set afterwards, whichever way the normals came about.
        EXPECT_TRUE(s.HasNormals);
    }
}

TEST(ImportRules, DoubleSidedTrianglesGetABackTurnedRound)
{
    ImportedModel model = OneTriangle(false);
    ImportedSubset& s = model.Subsets[0];
    CompleteNormals(s);
    // OneTriangle's normals are (0,0,1) before the back faces are added.
    AddBackFaces(s);
    ASSERT_EQ(6u, s.Vertices.size());
    // The three vertices are copied as 3 to 5. The back triangle lists them as 3, 5, 4, the
    // front's order with the last two swapped, so it faces the other way, and the copies' normals
    // are negated.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 5, 4}), s.Indices);
    EXPECT_FLOAT_EQ(-1.0f, s.Vertices[3].Normal[2]);
}

TEST(ImportRules, ModelsAreCentredAndScaledToTheSameSphere)
{
    struct Case {
        float Offset, Size;
    } cases[] = {{0, 1}, {0, 0.001f}, {1000, 0.5f}, {-40, 250}};
    for (const Case& c : cases) {
        ImportedModel model;
        ImportedSubset s;
        // With offset O and size S, the indexed corners span x from O to O + 2S and y from O to O
        // + S, so the sphere's centre x is O + S. The far fourth vertex is in no index, and the
        // centre check would fail if it were counted.
        s.Vertices = {Vertex(c.Offset, c.Offset, c.Offset), Vertex(c.Offset + 2 * c.Size, c.Offset, c.Offset),
                      Vertex(c.Offset, c.Offset + c.Size, c.Offset), Vertex(9999, 9999, 9999)};  // last one unused
        s.Indices = {0, 1, 2};
        model.Subsets.push_back(s);
        const ModelSphere sphere = BoundingSphere(model);
        // The tolerance grows with the size of the coordinates: for offset 1000 and size 0.5 it is
        // 1e-3 × 1000.5 ≈ 1.0.
        EXPECT_NEAR(c.Offset + c.Size, sphere.Centre[0], 1e-3 * (std::fabs(c.Offset) + c.Size));
        // Measured again after CentreAndScale, the sphere sits at the origin with radius
        // ModelRadius, for every offset and size in the table.
        CentreAndScale(model, sphere, ModelRadius);
        const ModelSphere after = BoundingSphere(model);
        for (float centre : after.Centre)
            EXPECT_NEAR(0.0f, centre, 1e-3) << "offset " << c.Offset;
        EXPECT_NEAR(ModelRadius, after.Radius, 1e-3) << "offset " << c.Offset;
    }
}

// A box of these half sizes as a model: its eight corners in triangles.
ImportedModel BoxModel(float x, float y, float z)
{
    ImportedModel model;
    ImportedSubset s;
    for (int i = 0; i < 8; ++i)
        s.Vertices.push_back(Vertex(i & 1 ? x : -x, i & 2 ? y : -y, i & 4 ? z : -z));
    // Nine indices make three triangles that reach all eight corners. Project reads every vertex
    // of the subset whether indexed or not.
    s.Indices = {0, 1, 2, 3, 4, 5, 6, 7, 0};
    model.Subsets.push_back(s);
    return model;
}

struct Projected {
    // The bounds start beyond any reachable value, so the first corner sets all four.
    double Left = 1e9, Right = -1e9, Bottom = 1e9, Top = -1e9;  // -1..1 across the screen
};

// The model's corners as the wallpaper's camera at `eye` shows them.
Projected Project(const ImportedModel& model, const StopPosition& eye, float aspect)
{
    // The camera looks from the stop toward the origin, where CentreAndScale put the model, with
    // +y as up.
    const D3DXVECTOR3 position(eye.X, eye.Y, eye.Z), target(0, 0, 0), up(0, 0.1f, 0);
    D3DXMATRIX view, projection, both;
    D3DXMatrixLookAtLH(&view, &position, &target, &up);
    // The vertical field of view is π/4, the near plane is at 1 and the far plane at 1000. The
    // near plane is why the framing test keeps the camera more than radius + 1 away.
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, aspect, 1.0f, 1000.0f);
    D3DXMatrixMultiply(&both, &view, &projection);
    Projected p;
    for (const ImportedVertex& v : model.Subsets[0].Vertices) {
        D3DXVECTOR3 screen;
        const D3DXVECTOR3 corner(v.Position[0], v.Position[1], v.Position[2]);
        // TransformCoord divides by w, so x and y come out as screen positions from −1 to 1. A
        // corner inside the view lies strictly between those limits.
        D3DXVec3TransformCoord(&screen, &corner, &both);
        p.Left = std::min(p.Left, static_cast<double>(screen.x));
        p.Right = std::max(p.Right, static_cast<double>(screen.x));
        p.Bottom = std::min(p.Bottom, static_cast<double>(screen.y));
        p.Top = std::max(p.Top, static_cast<double>(screen.y));
    }
    return p;
}

double Distance(const StopPosition& p)
{
    return std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z);
}

TEST(ImportRules, FramingShowsTheModelTwoThirdsOfTheScreenHighWholeAtEveryStopAndKeepsTheCameraOutsideIt)
{
    const struct {
        const char* What;
        float X, Y, Z;
        bool AsWideAsFits;  // too wide to be half the screen high
    } shapes[] = {
        {"cube", 1, 1, 1, false},
        {"plate facing the front", 1.2f, 1, 0.05f, false},
        {"pole", 0.1f, 2, 0.1f, false},
        {"wall, wide and low", 3, 0.4f, 0.05f, true},
        {"floor", 2, 0.02f, 2, true},
    };
    // Each shape is tried at three radii, from one below the near plane's distance to one far
    // above it.
    for (const auto& shape : shapes)
        for (float radius : {0.5f, 2.5f, 40.0f}) {
            SCOPED_TRACE(std::string(shape.What) + ", radius " + std::to_string(radius));
            ImportedModel model = BoxModel(shape.X, shape.Y, shape.Z);
            CentreAndScale(model, BoundingSphere(model), radius);
            const SceneFraming f = FrameModel(model, radius);
            ASSERT_EQ(4u, f.Stops.size());
            // Every point of a sphere of radius r is at least distance − r from the eye. A camera
            // past r + 1 therefore keeps the whole model beyond the near plane at 1.
            EXPECT_GT(f.RadiusMin, radius + 1.0f) << "the near plane at 1 never cuts the model";
            EXPECT_LT(f.RadiusMin, f.RadiusMax);
            EXPECT_LT(f.AngleLower, f.AngleHigher);
            double widest = 0;
            for (size_t i = 0; i < 4; ++i) {
                const StopPosition& stop = f.Stops[i];
                const double distance = Distance(stop);
                EXPECT_GE(distance, f.RadiusMin);
                EXPECT_LE(distance, f.RadiusMax);
                // This is the elevation above the model's horizontal plane, in radians. Every stop
                // looks down from between 0.2 and 0.6.
                const double elevation = std::asin(stop.Y / distance);
                EXPECT_GT(elevation, 0.2);
                EXPECT_LT(elevation, 0.6);
                const StopPosition& next = f.Stops[(i + 1) % 4];
                // The straight line between two stops passes nearer the model than the stops
                // themselves. Its middle, with the last stop joined back to the first, must still
                // lie past r + 1.
                const StopPosition halfWay = {(stop.X + next.X) / 2, (stop.Y + next.Y) / 2, (stop.Z + next.Z) / 2};
                EXPECT_GT(Distance(halfWay), radius + 1.0f) << "nor on the way to the next stop";
                for (float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
                    const Projected p = Project(model, stop, aspect);
                    EXPECT_GT(p.Left, -1.0) << "stop " << i << " shows the whole model";
                    EXPECT_LT(p.Right, 1.0);
                    EXPECT_GT(p.Bottom, -1.0);
                    EXPECT_LT(p.Top, 1.0);
                    // Only the 4:3 pass counts toward the widest extent. With the same vertical
                    // field of view, the narrower screen shows a model widest across its
                    // half-width.
                    if (aspect < 1.5f)
                        widest = std::max({widest, -p.Left, p.Right});
                }
            }
            const Projected first = Project(model, f.Stops[0], 16.0f / 9.0f);
            // The screen spans 2 units, so half the bottom-to-top span is the model's share of the
            // screen height; 0.65 is about two thirds.
            const double height = (first.Top - first.Bottom) / 2;
            if (radius < 1) {
                // Kept beyond the near plane, a model this small may show smaller.
                EXPECT_LE(height, 0.651);
            } else if (shape.AsWideAsFits) {
                // A model too wide for 0.65 of the height is brought only as near as leaves it at
                // 0.9 of the half-width on 4:3, and so shows lower.
                EXPECT_LT(height, 0.65);
                EXPECT_NEAR(0.9, widest, 0.01) << "as near as the widest view on a 4:3 screen allows";
            } else {
                EXPECT_NEAR(0.65, height, 0.01) << "two thirds of the screen high from the first stop";
            }
            EXPECT_LT(f.Stops[0].Z, 0.0f) << "the first stop is in front";
            EXPECT_GT(f.Stops[0].X, 0.0f) << "a little to the model's right";
            EXPECT_GT(f.Stops[2].Z, 0.0f) << "the third is behind";
        }
    ImportedModel cube = BoxModel(1, 1, 1);
    CentreAndScale(cube, BoundingSphere(cube), ModelRadius);
    const SceneFraming usual = FrameModel(cube, ModelRadius);
    // With the usual ModelRadius, a cube's allowed distance range includes 8.
    EXPECT_LE(usual.RadiusMin, 8.0f) << "the default camera distance is allowed";
    EXPECT_GE(usual.RadiusMax, 8.0f);
}

TEST(ImportRules, BackgroundSetsTheModelOff)
{
    const Colour models[] = {{1, 1, 1}, {0, 0, 0}, {0.9f, 0.1f, 0.1f}, {0.2f, 0.3f, 0.9f}, {0.5f, 0.5f, 0.5f}, {0.9f, 0.8f, 0.2f}};
    // The BT.709 luma weights, applied to the components as given.
    auto luminance = [](const Colour& c) { return 0.2126f * c.Red + 0.7152f * c.Green + 0.0722f * c.Blue; };
    for (const Colour& m : models) {
        const Colour b = BackgroundFor(m);
        // Background and model must differ in luminance by more than 0.3, and every background
        // component stays within 0..1.
        EXPECT_GT(std::fabs(luminance(b) - luminance(m)), 0.3f) << m.Red << "," << m.Green << "," << m.Blue;
        for (float v : {b.Red, b.Green, b.Blue}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
    }
}

TEST(ImportRules, AverageColourWeighsSubsetsByTrianglesAndTexturesByTheirPixels)
{
    ImportedModel model;
    ImportedImage image;
    image.Width = 2;
    image.Height = 1;
    // Two pixels, both opaque red.
    image.Rgba = {255, 0, 0, 255, 255, 0, 0, 255};
    model.Images.push_back(image);
    ImportedSubset red = OneTriangle(false).Subsets[0];
    red.Material.Image = 0;
    red.Material.Diffuse[0] = red.Material.Diffuse[1] = red.Material.Diffuse[2] = 1.0f;
    ImportedSubset blue = red;
    blue.Material.Image = -1;
    blue.Material.Diffuse[0] = blue.Material.Diffuse[1] = 0.0f;
    // Nine indices make three triangles against the red subset's one, so the weights are 1/4 and
    // 3/4. The textured subset counts as red (1,0,0) and the blue one as (0,0,1), its third
    // diffuse value carried over from the copy; together they give (0.25, 0, 0.75).
    blue.Indices = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    model.Subsets = {red, blue};
    const Colour c = AverageColour(model);
    EXPECT_NEAR(0.25f, c.Red, 1e-4);
    EXPECT_NEAR(0.0f, c.Green, 1e-4);
    EXPECT_NEAR(0.75f, c.Blue, 1e-4);
}

TEST(ImportRules, PackageNamesComeFromTheFileAndUnsafeOnesAreRefused)
{
    const struct {
        const wchar_t* Path;
        const wchar_t* Name;
    } names[] = {
        {L"C:\\models\\Duck.glb", L"Duck"},
        {L"C:\\models\\my model.v2.gltf", L"my model.v2"},
        {L"C:\\models\\a#b*c?.obj", L"a_b_c_"},
        {L"C:\\models\\.obj", L".obj"},
        {L"C:\\models\\trailing. .obj", L"trailing"},
        {L"C:\\m\\0123456789012345678901234567890123456789extra.obj", L"0123456789012345678901234567890123456789"},
    };
    // Only the last extension is dropped ("my model.v2"); #, * and ? become underscores; trailing
    // dots and spaces go; a name that is only an extension stays whole; names are cut to 40
    // characters.
    for (const auto& n : names)
        EXPECT_EQ(std::wstring(n.Name), PackageNameFromPath(n.Path));
    for (const wchar_t* good : {L"Duck", L"Ölfass", L"A b-c_d"})
        EXPECT_TRUE(IsUsablePackageName(good));
    // Refused: empty, "..", either slash, #, a trailing dot, a leading space, and 41 characters.
    // Non-ASCII letters, inner spaces, hyphens and underscores are accepted.
    for (const wchar_t* bad : {L"", L"..", L"a\\b", L"a/b", L"x#ny", L"end.", L" lead", L"0123456789012345678901234567890123456789x"})
        EXPECT_FALSE(IsUsablePackageName(bad));
}

TEST(ImportRules, CaptionsNameTheModelAndBreakTheLineBeforeTheSide)
{
    // There are four captions, one per stop. The first is the name alone; the third is the name,
    // then "#n", then the side.
    const std::vector<std::wstring> captions = StopCaptions(L"Duck");
    ASSERT_EQ(4u, captions.size());
    EXPECT_EQ(L"Duck", captions[0]);
    EXPECT_EQ(L"Duck#nfrom behind", captions[2]);
}

TEST(ImportRules, ArgumentsTable)
{
    const struct {
        std::vector<std::wstring> Arguments;
        bool Ok;
        const wchar_t* Model;
        const wchar_t* Name;
        const wchar_t* Into;
    } cases[] = {
        {{L"a.glb"}, true, L"a.glb", L"", L""},
        {{L"a.glb", L"--name", L"Boat", L"--into", L"D:\\w"}, true, L"a.glb", L"Boat", L"D:\\w"},
        {{L"--into", L"D:\\w", L"a.obj"}, true, L"a.obj", L"", L"D:\\w"},
        {{}, false, L"", L"", L""},
        {{L"a.glb", L"b.glb"}, false, L"", L"", L""},
        {{L"a.glb", L"--name"}, false, L"", L"", L""},
        {{L"a.glb", L"--colour", L"red"}, false, L"", L"", L""},
    };
    // The model path, --name and --into may come in any order. An empty list, a second model, a
    // flag without its value and an unknown flag all fail with a non-empty Error. Options not
    // given stay empty.
    for (const auto& c : cases) {
        const ImportArguments parsed = ParseImportArguments(c.Arguments);
        EXPECT_EQ(c.Ok, parsed.Ok) << parsed.Error;
        if (!c.Ok) {
            EXPECT_FALSE(parsed.Error.empty());
            continue;
        }
        EXPECT_EQ(std::wstring(c.Model), parsed.ModelPath);
        EXPECT_EQ(std::wstring(c.Name), parsed.Name);
        EXPECT_EQ(std::wstring(c.Into), parsed.IntoFolder);
    }
}

TEST(ImportRules, RealsAlwaysCarryADecimalPoint)
{
    const struct {
        double Value;
        const char* Text;
    } cases[] = {{1.0, "1.0"}, {0.0, "0.0"}, {-0.0, "0.0"}, {2.5, "2.5"}, {-3.25, "-3.25"}, {1e-9, "0.0"}, {123456.0, "123456.0"}, {NAN, "0.0"}};
    // Reals print in fixed form with a decimal point and no exponent; −0.0, 1e-9 and NaN all print
    // as "0.0".
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.Text), XReal(c.Value)) << c.Value;
}

TEST(ImportRules, TextureFileNamesAreSafeAndDistinct)
{
    ImportedModel model;
    for (const char* name : {"textures/Wood Grain.jpg", "data:image/png;base64,AAAA", "", "C:\\x\\Wood-Grain.png",
                             "C:\\y\\Wood-Grain.tga", "Ölfass.png"}) {
        ImportedImage image;
        image.Name = name;
        model.Images.push_back(image);
    }
    // Folders and spaces are dropped and every name ends in .png. A data URI and an empty name
    // become "texture" plus the image's index (1 and 2). A second Wood-Grain gets "_2". Non-ASCII
    // characters are left out, so Ölfass becomes lfass.
    EXPECT_EQ((std::vector<std::string>{"WoodGrain.png", "texture1.png", "texture2.png", "Wood-Grain.png",
                                        "Wood-Grain_2.png", "lfass.png"}),
              TextureFileNames(model));
}

}  // namespace
