// The handedness change, by pixels: an L-shape whose foot points to the
// model's right (+x) and whose upright has a red front (+z) face must show,
// seen from the front as a glTF viewer shows it, with the red upright on the
// left and the foot to the right at the bottom.
#include <gtest/gtest.h>

#include <cmath>

#include "app/skyvane_state.h"
#include "importer/import_pipeline.h"
#include "render/orbit_camera.h"
#include "tests/importer/import_support.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/program_in_process.h"
#include "tests/support/test_paths.h"

namespace {

// One vertex as written to the glTF buffer: three floats of position, then three of normal, 12
// bytes each.
struct Corner {
    float P[3];
    float N[3];
};

// Faces of a box as quads wound counter-clockwise seen from outside,
// right-handed, each face a separate primitive group chosen by `red`.
void AddBox(const float low[3], const float high[3], bool redFront, std::vector<Corner>& grey, std::vector<Corner>& red)
{
    // Each of the six faces: axis is the normal's axis, and side picks the low (0) or high (1)
    // face along it.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            // The other two axes in cyclic order: for axis 2 (z), u is x and v is y.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            float n[3] = {0, 0, 0};
            n[axis] = side ? 1.0f : -1.0f;
            Corner quad[4];
            // The four corners run (low, low), (high, low), (high, high), (low, high) in (u, v).
            const float us[4] = {low[u], high[u], high[u], low[u]}, vs[4] = {low[v], low[v], high[v], high[v]};
            for (int k = 0; k < 4; ++k) {
                quad[k].P[axis] = side ? high[axis] : low[axis];
                quad[k].P[u] = us[k];
                quad[k].P[v] = vs[k];
                std::copy(n, n + 3, quad[k].N);
            }
            // (u, v, axis) is a right-handed frame, so u then v runs
            // counter-clockwise seen from +axis; the other side is reversed.
            const int order[2][6] = {{0, 2, 1, 0, 3, 2}, {0, 1, 2, 0, 2, 3}};
            // Only the +z face of a box marked redFront goes to red, the face the front camera is
            // meant to see.
            std::vector<Corner>& target = (redFront && axis == 2 && side == 1) ? red : grey;
            // Two triangles, six corners per face, so a box adds 36 corners in all.
            for (int k : order[side])
                target.push_back(quad[k]);
        }
}

// Standard base64 with '=' padding; a tail of one byte gives two '=' and a tail of two bytes gives
// one.
std::string Base64(const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes past the end stay zero, so the last group encodes as if padded with zeros.
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// The L as glTF text: the mesh sits on a child node under a parent that
// moves and scales it, so the node transforms are baked in too.
std::string LShapeGltf()
{
    // The upright spans x 0..1, y 0..3, z 0..1, and the foot spans x 1..3 along the bottom, y
    // 0..1, touching the upright at x = 1.
    std::vector<Corner> grey, red;
    const float uprightLow[3] = {0, 0, 0}, uprightHigh[3] = {1, 3, 1};
    const float footLow[3] = {1, 0, 0}, footHigh[3] = {3, 1, 1};
    AddBox(uprightLow, uprightHigh, true, grey, red);
    // red gets the upright's 6 front corners; grey gets its other 30 plus the foot's 36, which
    // makes 66.
    AddBox(footLow, footHigh, false, grey, red);
    std::string buffer;
    // All positions of a group go before its normals, matching its two buffer views.
    auto put = [&buffer](const std::vector<Corner>& corners) {
        for (const Corner& c : corners)
            buffer.append(reinterpret_cast<const char*>(c.P), 12);
        for (const Corner& c : corners)
            buffer.append(reinterpret_cast<const char*>(c.N), 12);
    };
    put(grey);
    put(red);
    // With g = 66 and r = 6 the views start at 0, 792, 1584 and 1656, and the buffer is 1728
    // bytes.
    const size_t g = grey.size(), r = red.size();
    auto view = [](size_t offset, size_t length) {
        return "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" + std::to_string(length) + "}";
    };
    // Component type 5126 is glTF's float; only POSITION accessors are given min and max.
    auto accessor = [](int viewIndex, size_t count, bool position, const char* low, const char* high) {
        std::string a = "{\"bufferView\":" + std::to_string(viewIndex) + ",\"componentType\":5126,\"count\":" +
                        std::to_string(count) + ",\"type\":\"VEC3\"";
        if (position)
            a += std::string(",\"min\":") + low + ",\"max\":" + high;
        return a + "}";
    };
    // The parent moves by (100, −20, 5) and scales by 2, so the baked upright front lies at z = 5
    // + 2·1 = 7. Each primitive has its own material, grey then red.
    return std::string("{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],") +
           "\"nodes\":[{\"translation\":[100,-20,5],\"scale\":[2,2,2],\"children\":[1]},{\"mesh\":0}]," +
           "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1},\"material\":0}," +
           "{\"attributes\":{\"POSITION\":2,\"NORMAL\":3},\"material\":1}]}]," +
           "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.7,0.7,0.7,1],\"metallicFactor\":0}}," +
           "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.95,0.05,0.05,1],\"metallicFactor\":0}}]," +
           "\"accessors\":[" + accessor(0, g, true, "[0,0,0]", "[3,3,1]") + "," + accessor(1, g, false, "", "") + "," +
           accessor(2, r, true, "[0,0,1]", "[1,3,1]") + "," + accessor(3, r, false, "", "") + "]," +
           "\"bufferViews\":[" + view(0, g * 12) + "," + view(g * 12, g * 12) + "," + view(g * 24, r * 12) + "," +
           view(g * 24 + r * 12, r * 12) + "]," + "\"buffers\":[{\"byteLength\":" + std::to_string(buffer.size()) +
           ",\"uri\":\"data:application/octet-stream;base64," + Base64(buffer) + "\"}]}";
}

bool IsRed(DWORD c)
{
    // A grey pixel has three equal channels, so it cannot be above 120 and below 80 at once.
    return Red(c) > 120 && Green(c) < 80 && Blue(c) < 80;
}

struct Region {
    size_t Red = 0, Model = 0;
    // Red counts and the red extent are fractions of picture height; RedTop starts at 1 and
    // RedBottom at 0, so the first red pixel sets both.
    double RedX = 0, RedTop = 1, RedBottom = 0;
};

// The window's bounds are fractions of the picture, and only pixels with the Model mask set count:
// on 800×600, (0.6, 0.5, 1, 1) covers x 480..799, y 300..599.
Region Look(const ModelPicture& p, double x0, double y0, double x1, double y1)
{
    Region r;
    double sumX = 0;
    for (UINT y = static_cast<UINT>(y0 * p.Height); y < static_cast<UINT>(y1 * p.Height); ++y)
        for (UINT x = static_cast<UINT>(x0 * p.Width); x < static_cast<UINT>(x1 * p.Width); ++x) {
            const size_t i = static_cast<size_t>(y) * p.Width + x;
            if (!p.Model[i])
                continue;
            ++r.Model;
            if (IsRed(p.Pixels[i])) {
                ++r.Red;
                sumX += x;
                r.RedTop = std::min(r.RedTop, static_cast<double>(y) / p.Height);
                r.RedBottom = std::max(r.RedBottom, static_cast<double>(y) / p.Height);
            }
        }
    // The mean column of the red pixels as a fraction of the width, or −1 when there is none.
    r.RedX = r.Red ? sumX / r.Red / p.Width : -1;
    return r;
}

class Handedness : public ::testing::Test {
protected:
    // The steps must run in this order: device, then the glTF file, the import, and the loading of
    // its mesh into g_app.
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CreateDeviceWithStillCamera());
        folder_ = MakeScratchFolder(L"handedness");
        WriteTextFile(folder_ + L"\\L.gltf", LShapeGltf());
        ImportRequest request;
        request.ModelPath = folder_ + L"\\L.gltf";
        request.IntoFolder = folder_ + L"\\L";
        const ImportOutcome outcome = ImportModel(request);
        ASSERT_EQ(ImportSucceeded, outcome.ExitCode) << outcome.Message;
        ASSERT_EQ(S_OK, LoadProgramScene(outcome.MeshPath.c_str()));
        // Two subsets: the grey and red materials are kept apart through the import.
        ASSERT_EQ(2u, g_app.scene.SubsetCount);
    }
    // Graphics are released after every test, and SetUp creates the device again.
    void TearDown() override { ReleaseProgramGraphics(false); }

    std::wstring folder_;
};

TEST_F(Handedness, FromTheFrontTheRedUprightIsLeftAndTheFootPointsRight)
{
    // Straight in front, a little above: where a glTF viewer puts its camera.
    SetOrbitCamera(g_app.camera, 8.0f, 4.712389f, 0.05f);
    const ModelPicture p = DrawImportedScene();
    ExpectWholeInTheMiddle(p);
    const Region all = Look(p, 0, 0, 1, 1);
    // More than a tenth of the model's pixels must be red.
    ASSERT_GT(all.Red, all.Model / 10) << "the red front of the upright faces the front camera";
    EXPECT_LT(all.RedX, 0.45) << "the upright is on the left";
    EXPECT_GT(all.RedBottom - all.RedTop, 0.3) << "and stands upright";
    // The lower right window must hold at least 500 model pixels.
    EXPECT_GT(Look(p, 0.6, 0.5, 1, 1).Model, 500u) << "the foot reaches out to the right at the bottom";
    // The upper right window holds nothing, since the upright stands on the left.
    EXPECT_EQ(0u, Look(p, 0.6, 0, 1, 0.4).Model) << "nothing above the foot";
    EXPECT_EQ(0u, Look(p, 0.6, 0, 1, 1).Red) << "the foot's front is not red";
}

TEST_F(Handedness, FromBehindTheRedFaceIsHiddenAndTheFootPointsLeft)
{
    SetOrbitCamera(g_app.camera, 8.0f, 1.570796f, 0.05f);
    const ModelPicture p = DrawImportedScene();
    ExpectWholeInTheMiddle(p);
    EXPECT_EQ(0u, Look(p, 0, 0, 1, 1).Red) << "the red face looks away";
    // Seen from behind, left and right swap, so the foot lies lower left.
    EXPECT_GT(Look(p, 0, 0.5, 0.4, 1).Model, 500u) << "the foot is to the left seen from behind";
    EXPECT_EQ(0u, Look(p, 0, 0, 0.4, 0.4).Model);
}

TEST_F(Handedness, TheFirstStopShowsTheFrontFromTheRight)
{
    ViewFromStop(0);
    const ModelPicture p = DrawImportedScene();
    ExpectWholeInTheMiddle(p);
    const Region all = Look(p, 0, 0, 1, 1);
    // A twentieth, half of the front view's share, suffices here because this stop views the front
    // from the right side.
    EXPECT_GT(all.Red, all.Model / 20) << "the front is in view";
    EXPECT_LT(all.RedX, p.CentreX) << "the upright stays on the left";
}

}  // namespace
