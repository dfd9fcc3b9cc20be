// Real models that nobody here wrote, from Debian's assimp-testmodels, made
// into wallpapers and then loaded and drawn by the program's own code on a
// real device: the picture must show the model whole, in the middle, lit
// and textured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/skyvane_state.h"
#include "importer/import_pipeline.h"
#include "packages/scene_descriptor.h"
#include "packages/scene_loading.h"
#include "render/orbit_camera.h"
#include "render/scene_drawing.h"
#include "tests/importer/import_support.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/program_in_process.h"
#include "tests/support/test_paths.h"

namespace {

struct ModelCase {
    const char* What;
    const wchar_t* Model;  // under the test models' folder
    unsigned Subsets;
    bool Textured;
    const char* Warning = nullptr;  // the one warning the model earns
    // Share of the picture that may change when back faces are drawn too:
    // models whose parts overlap in one plane fight for depth there.
    double DepthFight = 0.02;
    // Faces drawn from both sides: each has a turned copy, so drawing
    // back faces as well only makes the two fight for depth.
    bool DoubleSided = false;
};

const ModelCase Models[] = {
    {"glTF text with an external texture", L"glTF2\\BoxTextured-glTF\\BoxTextured.gltf", 1, true},
    {"glTF binary", L"glTF2\\BoxTextured-glTF-Binary\\BoxTextured.glb", 1, true},
    {"glTF with everything embedded", L"glTF2\\BoxTextured-glTF-Embedded\\BoxTextured.gltf", 1, true},
    {"glTF with specular-glossiness material", L"glTF2\\BoxTextured-glTF-pbrSpecularGlossiness\\BoxTextured.gltf", 1, true},
    {"glTF double-sided beside light and camera nodes", L"glTF2\\BoxTexcoords-glTF\\boxTexcoords.gltf", 1, true,
     nullptr, 0.02, true},
    {"glTF with bad normals", L"glTF2\\BoxBadNormals-glTF-Binary\\BoxBadNormals.glb", 1, false},
    {"OBJ with materials and textures", L"OBJ\\spider.obj", 19, true},
    {"OBJ without materials", L"OBJ\\WusonOBJ.obj", 1, false},
    {"OBJ naming a material its library lacks", L"OBJ\\cube_usemtl.obj", 3, false, "material [ 'mtl3' ] not found in .mtl"},
    {"OBJ saved as UTF-16", L"OBJ\\box_UTF16BE.obj", 1, false, "material [ 'Default' ] not found in .mtl"},
};

// How near the model comes to the margin a view on a 4:3 screen keeps:
// 1 where it reaches a tenth from the edge there. From the middle of this
// wider picture that is 0.9 of the way up or down, and 0.9 x (4:3) / (its
// own aspect) of the way across.
double FramingReach(const ModelPicture& p)
{
    const double halfWidth = p.Width / 2.0, halfHeight = p.Height / 2.0;
    const double across = 0.9 * (4.0 / 3.0) / (static_cast<double>(p.Width) / p.Height);
    return std::max({(halfWidth - p.Left) / halfWidth / across, (p.Right + 1 - halfWidth) / halfWidth / across,
                     (halfHeight - p.Top) / halfHeight / 0.9, (p.Bottom + 1 - halfHeight) / halfHeight / 0.9});
}

class ModelOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CreateDeviceWithStillCamera());
        folder_ = MakeScratchFolder(L"models");
    }
    void TearDown() override { ReleaseProgramGraphics(false); }

    std::wstring folder_;
};

class ImportedModels : public ModelOnDevice, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ImportedModels, ConvertLoadAndShowWholeLitAndTexturedInTheMiddle)
{
    const ModelCase& c = GetParam();
    ImportRequest request;
    request.ModelPath = TestModelPath(c.Model);
    request.IntoFolder = folder_ + L"\\Package";
    request.Name = L"Model";
    const ImportOutcome outcome = ImportModel(request);
    ASSERT_EQ(ImportSucceeded, outcome.ExitCode) << outcome.Message;
    if (c.Warning == nullptr) {
        EXPECT_TRUE(outcome.Warnings.empty()) << outcome.Warnings[0];
    } else {
        EXPECT_EQ(std::vector<std::string>{c.Warning}, outcome.Warnings);
    }
    EXPECT_EQ(Narrow(folder_ + L"\\Package\\Model.skvw"), Narrow(outcome.MeshPath));

    ASSERT_EQ(S_OK, LoadProgramScene(outcome.MeshPath.c_str())) << "D3DX loads the mesh";
    ASSERT_EQ(c.Subsets, g_app.scene.SubsetCount);
    if (c.DoubleSided) {
        EXPECT_EQ(24u, g_app.scene.Mesh->GetNumFaces()) << "the box's 12 triangles and their turned copies";
    }
    bool anyTexture = false;
    for (DWORD i = 0; i < g_app.scene.SubsetCount; ++i)
        anyTexture = anyTexture || g_app.scene.Textures[i] != nullptr;
    EXPECT_EQ(c.Textured, anyTexture);
    ASSERT_EQ(3, g_app.descriptor.LastStopIndex) << "four stops";

    double firstHeight = 0, reach = 0;
    for (int stop = 0; stop < 4; ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        ViewFromStop(stop);
        const ModelPicture picture = DrawImportedScene();
        ExpectWholeInTheMiddle(picture);
        if (stop == 0)
            firstHeight = static_cast<double>(picture.Bottom - picture.Top) / picture.Height;
        reach = std::max(reach, FramingReach(picture));

        const ModelPicture unlit = DrawImportedScene(SceneVariant::Unlit);
        EXPECT_GT(BrightnessGain(picture, unlit), 20.0) << "the light falls on the faces seen";

        // Back faces culled, the picture is nearly the one with every face
        // drawn; fronts culled, it is another.
        const ModelPicture culledNot = DrawImportedScene(SceneVariant::NoCulling);
        if (!c.DoubleSided) {
            EXPECT_LT(DifferingShare(picture, culledNot), c.DepthFight) << "no face is culled that should show";
            const ModelPicture frontsCulled = DrawImportedScene(SceneVariant::FrontsCulled);
            EXPECT_GT(DifferingShare(frontsCulled, culledNot), 0.3) << "the faces seen are the fronts";
        }

        const ModelPicture plain = DrawImportedScene(SceneVariant::Untextured);
        if (c.Textured)
            EXPECT_GT(DifferingShare(picture, plain), 0.1) << "the texture shows";
        else
            EXPECT_EQ(0.0, DifferingShare(picture, plain));
    }
    // Two thirds of the screen high from the first stop, unless the model
    // would then reach past the margin of some stop's view on a 4:3 screen.
    EXPECT_LT(firstHeight, 0.68);
    EXPECT_TRUE(std::fabs(firstHeight - 0.65) < 0.03 || std::fabs(reach - 1.0) < 0.03)
        << "the first stop shows the model " << firstHeight << " of the screen high; at the widest it reaches "
        << reach << " of the margin";
}

INSTANTIATE_TEST_SUITE_P(AssimpTestModels, ImportedModels, ::testing::ValuesIn(Models),
                         [](const ::testing::TestParamInfo<ModelCase>& param) { return TestNameOf(param.param.What); });

}  // namespace

namespace {

// A sheet of `side` x `side` vertices as OBJ text, wavy or flat.
std::string SheetObj(int side, bool wavy = true)
{
    std::string text;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            text += "v " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(wavy ? (x * y) % 7 * 0.1 : 0.0) + "\n";
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int a = y * side + x + 1, b = a + 1, c = a + side, d = c + 1;
            text += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(d) + "\n";
            text += "f " + std::to_string(a) + " " + std::to_string(d) + " " + std::to_string(c) + "\n";
        }
    return text;
}

// Past 65535 vertices 16-bit indices wrap round: the program loads such a
// mesh with 32-bit ones, and it draws whole, as one at the limit does.
TEST_F(ModelOnDevice, MeshesPastTheSixteenBitIndexLimitLoadWithWideIndicesAndDrawWhole)
{
    WriteTextFile(folder_ + L"\\Largest.obj", SheetObj(255) + "v 0 0 9\nv 1 0 9\nv 0 1 9\nv 1 1 9\nv 2 2 9\nf 65026 65027 65028\n");
    WriteTextFile(folder_ + L"\\Larger.obj", SheetObj(300, false));
    const struct {
        const wchar_t* name;
        const char* traceName;
        DWORD vertices;
        bool wideIndices;
    } cases[] = {{L"Largest", "Largest", 65028u, false}, {L"Larger", "Larger", 90000u, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.traceName);
        ImportRequest request;
        request.ModelPath = folder_ + L"\\" + c.name + L".obj";
        request.IntoFolder = folder_ + L"\\" + c.name;
        const ImportOutcome outcome = ImportModel(request);
        ASSERT_EQ(ImportSucceeded, outcome.ExitCode) << outcome.Message;
        ASSERT_EQ(S_OK, LoadProgramScene(outcome.MeshPath.c_str()));
        ASSERT_NE(nullptr, g_app.scene.Mesh);
        EXPECT_EQ(c.vertices, g_app.scene.Mesh->GetNumVertices());
        EXPECT_EQ(c.wideIndices, (g_app.scene.Mesh->GetOptions() & D3DXMESH_32BIT) != 0);
        ViewFromStop(0);
        const ModelPicture picture = DrawImportedScene();
        ExpectWholeInTheMiddle(picture);
        EXPECT_LT(DifferingShare(picture, DrawImportedScene(SceneVariant::NoCulling)), 0.02);
        ReleaseScene(g_app.scene);
    }
}

}  // namespace

namespace {

double Length(const D3DXVECTOR3& v)
{
    return std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y + static_cast<double>(v.z) * v.z);
}

// Corner positions of every face of an OBJ file, as its text gives them.
std::vector<std::vector<D3DXVECTOR3>> ObjFaces(const std::string& text)
{
    std::vector<D3DXVECTOR3> positions;
    std::vector<std::vector<D3DXVECTOR3>> faces;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "v") {
            D3DXVECTOR3 p;
            words >> p.x >> p.y >> p.z;
            positions.push_back(p);
        } else if (keyword == "f") {
            faces.emplace_back();
            for (std::string corner; words >> corner;)
                faces.back().push_back(positions.at(std::stoul(corner) - 1));
        }
    }
    return faces;
}

// Half the length of the sum of the edges' cross products: a flat
// polygon's area whatever its shape, a hole joined by a doubled edge taken
// out.
double PolygonArea(const std::vector<D3DXVECTOR3>& corners)
{
    D3DXVECTOR3 sum(0, 0, 0);
    for (size_t i = 0; i < corners.size(); ++i) {
        D3DXVECTOR3 c(0, 0, 0);
        D3DXVec3Cross(&c, &corners[i], &corners[(i + 1) % corners.size()]);
        sum += c;
    }
    return Length(sum) / 2;
}

double Height(const std::vector<D3DXVECTOR3>& points)
{
    float low = points.at(0).y, high = low;
    for (const D3DXVECTOR3& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    return high - low;
}

// The loaded mesh's vertex positions and its triangles' total area.
double MeshArea(ID3DXMesh* mesh, std::vector<D3DXVECTOR3>& positions)
{
    const DWORD stride = mesh->GetNumBytesPerVertex();
    const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    BYTE* vertices = nullptr;
    void* indices = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&vertices))))
        return -1;
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices))) {
        mesh->UnlockVertexBuffer();
        return -1;
    }
    auto at = [&](DWORD i) { return *reinterpret_cast<const D3DXVECTOR3*>(vertices + static_cast<size_t>(i) * stride); };
    for (DWORD i = 0; i < mesh->GetNumVertices(); ++i)
        positions.push_back(at(i));
    double area = 0;
    for (DWORD t = 0; t < mesh->GetNumFaces(); ++t) {
        DWORD corner[3];
        for (DWORD k = 0; k < 3; ++k)
            corner[k] = wide ? static_cast<const DWORD*>(indices)[3 * t + k] : static_cast<const WORD*>(indices)[3 * t + k];
        D3DXVECTOR3 cross(0, 0, 0);
        const D3DXVECTOR3 a = at(corner[1]) - at(corner[0]), b = at(corner[2]) - at(corner[0]);
        area += Length(*D3DXVec3Cross(&cross, &a, &b)) / 2;
    }
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return area;
}

// An OBJ of one round face of `corners` corners, counter-clockwise seen from +z.
std::string RoundFaceObj(int corners)
{
    std::string text, face = "f";
    for (int i = 0; i < corners; ++i) {
        const double angle = 6.283185307179586 * i / corners;
        text += "v " + std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + " 0\n";
        face += " " + std::to_string(i + 1);
    }
    return text + face + "\n";
}

// Faces past what the OBJ library counts in a byte, and faces that cross
// themselves: read whole, split with a warning, or refused for their size.
TEST_F(ModelOnDevice, FacesOfManyCornersAreReadWholeAndCrossedOnesSplitWithAWarning)
{
    const struct {
        const char* What;
        std::string Obj;
        const char* Says;   // the warning, or the refusal when no triangles are expected
        DWORD Triangles;
    } cases[] = {
        {"round face of 300 corners", RoundFaceObj(300), nullptr, 298},
        {"bow tie beside a triangle", "v 0 0 0\nv 2 2 0\nv 2 0 0\nv 0 2 0\nv 3 0 0\nv 4 0 0\nv 4 1 0\nf 1 2 3 4\nf 5 6 7\n",
         "a face crosses itself; it is split into triangles as well as it allows", 3},
        {"round face of 1001 corners", RoundFaceObj(1001),
         "line 1002 has a face of 1001 corners; the importer reads faces of up to 1000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string ascii = TestNameOf(c.What);
        const std::wstring name(ascii.begin(), ascii.end());
        WriteTextFile(folder_ + L"\\" + name + L".obj", c.Obj);
        ImportRequest request;
        request.ModelPath = folder_ + L"\\" + name + L".obj";
        request.IntoFolder = folder_ + L"\\" + name;
        const ImportOutcome outcome = ImportModel(request);
        if (c.Triangles == 0) {
            EXPECT_EQ(ImportBadInput, outcome.ExitCode);
            EXPECT_NE(std::string::npos, outcome.Message.find(c.Says)) << outcome.Message;
            continue;
        }
        ASSERT_EQ(ImportSucceeded, outcome.ExitCode) << outcome.Message;
        EXPECT_EQ(c.Says == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.Says}, outcome.Warnings);
        ASSERT_EQ(S_OK, LoadProgramScene(outcome.MeshPath.c_str()));
        EXPECT_EQ(c.Triangles, g_app.scene.Mesh->GetNumFaces());
        if (c.Says == nullptr) {
            std::vector<D3DXVECTOR3> written;
            const double area = MeshArea(g_app.scene.Mesh, written);
            const std::vector<std::vector<D3DXVECTOR3>> faces = ObjFaces(c.Obj);
            const double scale = Height(written) / Height(faces[0]);
            const double expected = PolygonArea(faces[0]) * scale * scale;
            EXPECT_NEAR(expected, area, expected * 0.01) << "the whole face, every corner of it";
        }
        ReleaseScene(g_app.scene);
    }
}

// The file's one face is a ring cut open at the top and joined there by a
// doubled edge, 66 corners: its triangles must cover the ring and no more,
// so the picture shows a ring with nothing in its middle.
TEST_F(ModelOnDevice, ConcaveFaceIsCoveredByItsTrianglesAndShowsAsARing)
{
    const std::wstring path = TestModelPath(L"OBJ\\concave_polygon.obj");
    const std::vector<std::vector<D3DXVECTOR3>> faces = ObjFaces(ReadFileBytes(path));
    ASSERT_EQ(1u, faces.size());
    ASSERT_EQ(66u, faces[0].size());

    ImportRequest request;
    request.ModelPath = path;
    request.IntoFolder = folder_ + L"\\Ring";
    const ImportOutcome outcome = ImportModel(request);
    ASSERT_EQ(ImportSucceeded, outcome.ExitCode) << outcome.Message;
    EXPECT_TRUE(outcome.Warnings.empty()) << outcome.Warnings[0];
    ASSERT_EQ(S_OK, LoadProgramScene(outcome.MeshPath.c_str()));

    std::vector<D3DXVECTOR3> written;
    const double area = MeshArea(g_app.scene.Mesh, written);
    // The import scales the model; the ring's height says by how much.
    const double scale = Height(written) / Height(faces[0]);
    const double expected = PolygonArea(faces[0]) * scale * scale;
    EXPECT_NEAR(expected, area, expected * 0.01) << "the triangles cover the face's own area";

    int seen = 0;
    for (int stop = 0; stop < 4; ++stop) {
        ViewFromStop(stop);
        const ModelPicture p = DrawImportedScene();
        if (p.Share < 0.002)
            continue;  // the face's back, culled
        SCOPED_TRACE("stop " + std::to_string(stop));
        ++seen;
        const UINT width = p.Right - p.Left, height = p.Bottom - p.Top;
        size_t inside = 0, middle = 0;
        for (UINT y = p.Top; y <= p.Bottom; ++y)
            for (UINT x = p.Left; x <= p.Right; ++x) {
                if (!p.Model[static_cast<size_t>(y) * p.Width + x])
                    continue;
                ++inside;
                if (x > p.Left + width * 0.3 && x < p.Right - width * 0.3 && y > p.Top + height * 0.3 &&
                    y < p.Bottom - height * 0.3)
                    ++middle;
            }
        EXPECT_EQ(0u, middle) << "the middle of the ring is empty";
        EXPECT_LT(static_cast<double>(inside) / ((width + 1.0) * (height + 1.0)), 0.3) << "a thin ring, not a disc";
    }
    EXPECT_GE(seen, 2) << "the front is seen from two stops at least";
}

}  // namespace
