// Models made to hurt the importer, written by this test as it runs: each
// is refused by name, with exit code 2, soon, and with nothing written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "tests/importer/import_support.h"
#include "tests/support/test_paths.h"

namespace {

// One triangle, its three positions the whole of buffer view 0 and of
// accessor 0. `extra` adds accessors; `nodes` and `scenes` are the JSON
// arrays of the file.
struct GltfModel {
    // Both strings are spliced into the JSON text as they are.
    std::string Nodes;
    std::string Scenes;
    std::string ExtraBytes;  // appended to the buffer, as buffer view 1
    std::string ExtraAccessors;  // after accessor 0, each on buffer view 1
    std::string Indices;     // the primitive's "indices" member, if any
    // Nine floats, 36 bytes: the corners (0,0,0), (1,0,0) and (0,1,0).
    std::string Positions = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});
    // The count written into accessor 0, kept apart from Positions, so a model can claim more
    // vertices than its buffer holds.
    size_t PositionCount = 3;
};

std::string GltfText(const GltfModel& m, const std::string& binName)
{
    // byteLength covers both parts, just as WriteGltf writes them into model.bin.
    const size_t total = m.Positions.size() + m.ExtraBytes.size();
    std::string views = "{\"buffer\":0,\"byteOffset\":0,\"byteLength\":" + std::to_string(m.Positions.size()) + "}";
    // View 1 exists only when there are extra bytes, and it starts right after the positions (byte
    // 36 by default).
    if (!m.ExtraBytes.empty())
        views += ",{\"buffer\":0,\"byteOffset\":" + std::to_string(m.Positions.size()) +
                 ",\"byteLength\":" + std::to_string(m.ExtraBytes.size()) + "}";
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":" + m.Scenes + ",\"nodes\":" + m.Nodes +
           ",\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}" + m.Indices + "}]}]" +
           ",\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" + std::to_string(m.PositionCount) +
           ",\"type\":\"VEC3\"}" + m.ExtraAccessors + "]" + ",\"bufferViews\":[" + views + "]" +
           ",\"buffers\":[{\"uri\":\"" + binName + "\",\"byteLength\":" + std::to_string(total) + "}]}";
}

// A chain of `length` nodes, each the only child of the one before, the
// mesh on the last; `each` goes into every node.
std::string Chain(int length, const std::string& each = "")
{
    // Chain(2, "\"scale\":[2,2,2]") gives
    // [{"scale":[2,2,2],"children":[1]},{"scale":[2,2,2],"mesh":0}].
    std::string nodes = "[";
    for (int i = 0; i < length; ++i) {
        nodes += i > 0 ? ",{" : "{";
        nodes += each;
        nodes += i + 1 < length ? std::string(each.empty() ? "" : ",") + "\"children\":[" + std::to_string(i + 1) + "]"
                                : std::string(each.empty() ? "" : ",") + "\"mesh\":0";
        nodes += "}";
    }
    return nodes + "]";
}

std::string SharedChildren()
{
    // Two nodes a level, each the parent of both of the next level: a walk
    // that follows every way visits the last level 2^30 times.
    const int levels = 30;
    // Level L is nodes 2L and 2L+1, and both point to nodes 2L+2 and 2L+3; that makes 60 nodes,
    // and node 2 has two parents, as the expected message says.
    std::string nodes = "[";
    for (int level = 0; level < levels; ++level)
        for (int side = 0; side < 2; ++side) {
            // A comma goes before every node but the first.
            nodes += level + side > 0 ? "," : "";
            if (level + 1 < levels)
                nodes += "{\"children\":[" + std::to_string(2 * level + 2) + "," + std::to_string(2 * level + 3) + "]}";
            else
                nodes += "{\"mesh\":0}";
        }
    return nodes + "]";
}

// Node 0 is the parent of nodes 1..count, and each of those holds mesh 0, so one mesh is placed
// count times.
std::string ManyInstances(int count)
{
    std::string nodes = "[{\"children\":[";
    for (int i = 1; i <= count; ++i)
        nodes += (i > 1 ? "," : "") + std::to_string(i);
    nodes += "]}";
    for (int i = 1; i <= count; ++i)
        nodes += ",{\"mesh\":0}";
    return nodes + "]";
}

struct HostileModel {
    const char* What;
    const char* File;  // its name, which says the kind
    // Says is text that must appear somewhere in the importer's output.
    std::function<void(const std::wstring& folder, const std::string& file)> Write;
    const char* Says;
};

void WriteGltf(const std::wstring& folder, const std::string& file, const GltfModel& model)
{
    // The binary is always model.bin, the uri GltfText writes; the file name is widened char by
    // char, so names must be plain ASCII.
    WriteTextFile(folder + L"\\model.bin", model.Positions + model.ExtraBytes);
    WriteTextFile(folder + L"\\" + std::wstring(file.begin(), file.end()), GltfText(model, "model.bin"));
}

std::function<void(const std::wstring&, const std::string&)> Gltf(std::function<void(GltfModel&)> shape)
{
    // Each Write starts from one root node holding the mesh, in a scene of its own, and lets shape
    // change that before writing.
    return [shape](const std::wstring& folder, const std::string& file) {
        GltfModel model;
        model.Scenes = "[{\"nodes\":[0]}]";
        model.Nodes = "[{\"mesh\":0}]";
        shape(model);
        WriteGltf(folder, file, model);
    };
}

std::function<void(const std::wstring&, const std::string&)> Obj(std::function<std::string()> text)
{
    return [text](const std::wstring& folder, const std::string& file) {
        // The text is built only when Write runs, so the table holds no million-corner strings.
        WriteTextFile(folder + L"\\" + std::wstring(file.begin(), file.end()), text());
    };
}

const float NotANumber = std::numeric_limits<float>::quiet_NaN();

const HostileModel HostileModels[] = {
    {"shared children, thirty levels deep", "shared.gltf", Gltf([](GltfModel& m) { m.Nodes = SharedChildren(); }),
     "Cannot import shared.gltf: node 2 is the child of both node 0 and node 1; a glTF node has one parent at most."},
    {"a root listed twice in the scene", "twice-in-scene.gltf",
     Gltf([](GltfModel& m) { m.Scenes = "[{\"nodes\":[0,0]}]"; }), "node 0 is listed twice in the scene"},
    {"a child listed twice by its parent", "twice-a-child.gltf",
     Gltf([](GltfModel& m) { m.Nodes = "[{\"children\":[1,1]},{\"mesh\":0,\"name\":\"Wheel\"}]"; }),
     "node 1 (\"Wheel\") is listed twice among the children of node 0"},
    {"a root that is also a child", "root-and-child.gltf",
     Gltf([](GltfModel& m) {
         // Node 1 is the child of node 0 and also listed as a root below.
         m.Nodes = "[{\"children\":[1]},{\"mesh\":0}]";
         m.Scenes = "[{\"nodes\":[0,1]}]";
     }),
     "node 1 is a root of the scene and also the child of node 0"},
    {"a chain of 100000 nodes", "deep.gltf", Gltf([](GltfModel& m) { m.Nodes = Chain(100000); }),
     "its node hierarchy is more than 1000 levels deep (at node 1000)"},
    {"indices that are floats, NaN among them", "float-indices.gltf",
     Gltf([](GltfModel& m) {
         // Three floats on view 1, 12 bytes, read through an accessor of float component type
         // (5126).
         m.ExtraBytes = FloatBytes({0, NotANumber, 2});
         m.ExtraAccessors = ",{\"bufferView\":1,\"componentType\":5126,\"count\":3,\"type\":\"SCALAR\"}";
         m.Indices = ",\"indices\":1";
     }),
     "the indices of the mesh of node 0 are float numbers; glTF indices are unsigned whole numbers"},
    {"an accessor of a billion vertices", "billion.gltf", Gltf([](GltfModel& m) { m.PositionCount = 1000000000; }),
     "it has at least 1000000000 vertices, more than the 16777215 a wallpaper's mesh can hold"},
    {"scales of 1e38 multiplied down a chain", "overflowing.gltf",
     Gltf([](GltfModel& m) { m.Nodes = Chain(12, "\"scale\":[1e38,1e38,1e38]"); }),
     "the transforms down to node 8 multiply past the largest number"},
    {"scales of 1e38 twice over", "far-out.gltf",
     Gltf([](GltfModel& m) { m.Nodes = Chain(2, "\"scale\":[1e38,1e38,1e38]"); }),
     "the mesh of node 1 is placed farther out than a wallpaper can hold (a coordinate beyond 1e30)"},
    {"a position that is not a number", "nan-position.gltf",
     Gltf([](GltfModel& m) { m.Positions = FloatBytes({0, 0, 0, 1, NotANumber, 0, 0, 1, 0}); }),
     "the mesh of node 0 has a vertex position that is not a finite number"},
    {"one mesh placed 200000 times", "instances.gltf", Gltf([](GltfModel& m) { m.Nodes = ManyInstances(200000); }),
     "it has more than 10000 parts to draw (each mesh a node places counts again), more than a wallpaper can hold"},
    {"JSON nested 100000 levels deep", "deep-json.gltf",
     Gltf([](GltfModel& m) {
         // 100000 '[' then as many ']': valid JSON, just nested that deep.
         m.Nodes = "[{\"mesh\":0,\"extras\":" + std::string(100000, '[') + std::string(100000, ']') + "}]";
     }),
     "its JSON nests more than 100 levels deep"},
    {"an OBJ face of a million corners", "huge-face.obj",
     Obj([] {
         std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
         for (int i = 0; i < 1000000; ++i)
             text += " " + std::to_string(i % 3 + 1);
         return text + "\n";
     }),
     "line 4 has a face of 1000000 corners; the importer reads faces of up to 1000"},
    {"an OBJ of 100 faces of 1000 corners each", "many-round-faces.obj",
     Obj([] {
         // Round ones, the quickest to cut: it is their number that is refused.
         std::string text;
         for (int i = 0; i < 1000; ++i) {
             // A step of about 2π/1000 spreads the 1000 vertices round the unit circle.
             const double angle = i * 0.0062831853;
             text += "v " + std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + " 0\n";
         }
         std::string face = "f";
         for (int i = 1; i <= 1000; ++i)
             face += " " + std::to_string(i);
         for (int i = 0; i < 100; ++i)
             text += face + "\n";
         return text;
     }),
     "its faces of many corners are too many to cut into triangles"},
    {"an OBJ vertex number past what an int holds", "huge-number.obj",
     Obj([] { return std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999\n"); }),
     "line 4 has a face corner \"99999999999\" whose numbers are too large to name a vertex"},
    {"an OBJ vertex far out", "far-vertex.obj",
     Obj([] { return std::string("v 0 0 0\nv 1e31 0 0\nv 0 1 0\nf 1 2 3\n"); }),
     "vertex 2 lies farther out than a wallpaper can hold (a coordinate beyond 1e30)"},
};

class HostileModelImport : public ::testing::TestWithParam<HostileModel> {};

TEST_P(HostileModelImport, IsRefusedByNameWithTwoSoonAndWritesNothing)
{
    const HostileModel& c = GetParam();
    // Separate folders, so the listing of out sees only what the importer writes.
    const std::wstring models = MakeScratchFolder(L"hostile-model");
    const std::wstring out = MakeScratchFolder(L"hostile-out");
    c.Write(models, c.File);
    const std::wstring file = models + L"\\" + std::wstring(c.File, c.File + std::strlen(c.File));
    // A hang or a walk of every way through shared nodes never ends: it is
    // cut off and counted a failure.
    const ImporterRun run = RunImporter(Quoted(file) + L" --into " + Quoted(out + L"\\Package"), 0, ImporterExePath(), 30000);
    // STILL_ACTIVE is what Windows reports for a process that has not ended.
    ASSERT_NE(STILL_ACTIVE, run.ExitCode) << "still running after 30 s";
    EXPECT_EQ(2u, run.ExitCode) << run.Output;
    // A substring match, so the output may hold more than the expected message.
    EXPECT_NE(std::string::npos, run.Output.find(c.Says)) << run.Output;
    // gtest evaluates the streamed text only when the check fails, so front() is read only from a
    // non-empty listing.
    EXPECT_TRUE(FolderListing(out).empty()) << Narrow(FolderListing(out).front());
}

// Each case's What becomes its test name.
INSTANTIATE_TEST_SUITE_P(MadeByTheTest, HostileModelImport, ::testing::ValuesIn(HostileModels),
                         [](const ::testing::TestParamInfo<HostileModel>& param) { return TestNameOf(param.param.What); });

}  // namespace
