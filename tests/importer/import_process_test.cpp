// SkyvaneImport.exe as the user runs it: from a console, dropped onto, with
// bad input, and with Skyvane running.
#include <gtest/gtest.h>

#include "tests/importer/import_support.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

struct BadInput {
    const char* What;
    const wchar_t* Model;  // under the test models' folder
    const char* Says;
};

const BadInput BadInputs[] = {
    {"missing file", L"glTF2\\NoSuchModel.glb", "the file does not exist"},
    {"a folder", L"glTF2\\BoxTextured-glTF", "is a folder"},
    {"DirectX file", L"invalid\\empty.x", "not a glTF (.gltf, .glb) or OBJ (.obj) file"},
    {"OFF file", L"invalid\\OutOfMemory.off", "not a glTF (.gltf, .glb) or OBJ (.obj) file"},
    {"empty OBJ", L"invalid\\empty.obj", "Cannot import empty.obj: the file is empty."},
    {"OBJ with vertex numbers out of range", L"invalid\\malformed.obj", "Cannot import malformed.obj: "},
    {"OBJ with an empty face", L"invalid\\malformed2.obj", "fewer than three corners"},
    {"OBJ of points", L"OBJ\\testpoints.obj", "it has only points and lines, no faces to show"},
    {"OBJ of vertices alone", L"OBJ\\point_cloud.obj", "it has only points and lines, no faces to show"},
    {"OBJ of lines", L"OBJ\\testline.obj", "it has only points and lines, no faces to show"},
    {"OBJ whose face has no area", L"OBJ\\number_formats.obj", "its faces have no area: the corners of each lie on one line"},
    {"glTF 1.0", L"glTF\\TwoBoxes\\TwoBoxes.gltf", "Cannot import TwoBoxes.gltf: glTF 1.0 is not supported (glTF 2.0 is)."},
    {"glTF 1.0 binary", L"glTF\\BoxTextured-glTF-Binary\\BoxTextured.glb",
     "Cannot import BoxTextured.glb: glTF 1.0 is not supported (glTF 2.0 is)."},
    {"glTF 1.0 giving its version as a number", L"glTF\\CesiumMilkTruck\\CesiumMilkTruck.gltf",
     "glTF 1.0 is not supported (glTF 2.0 is)"},
    {"glTF of points", L"glTF2\\glTF-Asset-Generator\\Mesh_PrimitiveMode\\Mesh_PrimitiveMode_00.gltf",
     "it has only points and lines, no faces to show"},
    {"glTF of a line strip", L"glTF2\\glTF-Asset-Generator\\Mesh_PrimitiveMode\\Mesh_PrimitiveMode_10.gltf",
     "it has only points and lines, no faces to show"},
    {"glTF whose scene has no nodes", L"glTF2\\TestNoRootNode\\SceneWithoutNodes.gltf", "it has no faces to show"},
    {"glTF without its buffer file", L"glTF2\\MissingBin\\BoxTextured.gltf",
     "Cannot import BoxTextured.gltf: the file BoxTextured0.bin it refers to is missing."},
    {"glTF with indices out of range", L"glTF2\\IndexOutOfRange\\IndexOutOfRange.gltf", "Cannot import IndexOutOfRange.gltf: "},
    {"glTF with all indices out of range", L"glTF2\\IndexOutOfRange\\AllIndicesOutOfRange.gltf", "Cannot import AllIndicesOutOfRange.gltf: "},
    {"glTF with short vertex arrays", L"glTF2\\IncorrectVertexArrays\\Cube.gltf", "Cannot import Cube.gltf: "},
    {"glTF whose nodes loop", L"glTF2\\RecursiveNodes\\RecursiveNodes.gltf", "loops back on itself"},
    {"glTF with infinite positions", L"glTF2\\BoxWithInfinites-glTF-Binary\\BoxWithInfinites.glb",
     "Cannot import BoxWithInfinites.glb: the mesh of node 1 (\"nodes_1\") has a vertex position that is not a finite number."},
    {"glTF with Draco compression", L"glTF2\\draco\\2CylinderEngine.gltf", "KHR_draco_mesh_compression"},
    {"glTF of the wrong schema", L"glTF2\\SchemaFailures\\sceneWrongType.gltf", "Cannot import sceneWrongType.gltf: "},
};

class ImporterWithBadInput : public ::testing::TestWithParam<BadInput> {};

// Each case gets a scratch folder of its own and asks for the package in a Package folder inside
// it. It then requires exit code 2, the expected words in the output, and a scratch folder that is
// still empty, so not even the Package folder may be made for refused input.
TEST_P(ImporterWithBadInput, SaysWhyEndsWithTwoAndLeavesNoPackage)
{
    const BadInput& c = GetParam();
    const std::wstring folder = MakeScratchFolder(L"bad-input");
    const ImporterRun run = RunImporter(Quoted(TestModelPath(c.Model)) + L" --into " + Quoted(folder + L"\\Package"));
    EXPECT_EQ(2u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find(c.Says)) << run.Output;
    // gtest evaluates the streamed message only when the expectation fails, and the listing is
    // then not empty, so front() always has an entry to show.
    EXPECT_TRUE(FolderListing(folder).empty()) << Narrow(FolderListing(folder).front());
}

// TestNameOf builds each test's name from the case's What, so a failure reports which model was
// refused wrongly.
INSTANTIATE_TEST_SUITE_P(AssimpTestModels, ImporterWithBadInput, ::testing::ValuesIn(BadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& param) { return TestNameOf(param.param.What); });

// There are four mistaken command lines: no arguments, two models, --name with no value after it,
// and an option the importer does not take. Each one must print the usage line and end with 2.
TEST(Importer, CommandLineMistakesShowTheUsageAndEndWithTwo)
{
    for (const wchar_t* arguments : {L"", L"a.glb b.glb", L"a.glb --name", L"a.glb --colour red"}) {
        const ImporterRun run = RunImporter(arguments);
        EXPECT_EQ(2u, run.ExitCode) << Narrow(arguments);
        EXPECT_NE(std::string::npos, run.Output.find("Usage: SkyvaneImport MODEL")) << run.Output;
    }
}

// A name with a colon in it is refused with exit code 2 and the scratch folder stays empty. This
// shows the name is checked before the P folder is made.
TEST(Importer, UnsafeNameIsRefusedBeforeAnythingIsWritten)
{
    const std::wstring folder = MakeScratchFolder(L"bad-name");
    const ImporterRun run =
        RunImporter(Quoted(TestModelPath(L"OBJ\\box.obj")) + L" --name \"a:b\" --into " + Quoted(folder + L"\\P"));
    EXPECT_EQ(2u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find("cannot be a wallpaper name")) << run.Output;
    EXPECT_TRUE(FolderListing(folder).empty());
}

// Only the .gltf and its .bin are copied, so the PNG that the model names is missing beside it.
// The import still ends with 0 and warns by name, and the package holds only the mesh and the ini.
TEST(Importer, UnreadableTextureIsLeftOutWithAWarning)
{
    const std::wstring folder = MakeScratchFolder(L"no-texture");
    const std::wstring source = TestModelPath(L"glTF2\\BoxTextured-glTF\\");
    CopyFileOrFail(source + L"BoxTextured.gltf", folder + L"\\BoxTextured.gltf");
    CopyFileOrFail(source + L"BoxTextured0.bin", folder + L"\\BoxTextured0.bin");
    const ImporterRun run = RunImporter(Quoted(folder + L"\\BoxTextured.gltf") + L" --into " + Quoted(folder + L"\\Box"));
    EXPECT_EQ(0u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find("Warning: texture CesiumLogoFlat.png could not be read")) << run.Output;
    EXPECT_EQ((std::vector<std::wstring>{L"BoxTextured.skvw", L"wp_data.ini"}), FolderListing(folder + L"\\Box"));
}

// The first import brings more than two files because the spider has textures. A second import
// into the same folder under the same name must leave only Thing's mesh and ini, so no texture
// from the spider survives the replacement.
TEST(Importer, ImportingAgainReplacesTheEarlierPackageWhole)
{
    const std::wstring folder = MakeScratchFolder(L"again");
    const std::wstring target = folder + L"\\Thing";
    ASSERT_EQ(0u, RunImporter(Quoted(TestModelPath(L"OBJ\\spider.obj")) + L" --name Thing --into " + Quoted(target)).ExitCode);
    EXPECT_GT(FolderListing(target).size(), 2u) << "the spider brings its textures";
    const ImporterRun run = RunImporter(Quoted(TestModelPath(L"OBJ\\box.obj")) + L" --name Thing --into " + Quoted(target));
    EXPECT_EQ(0u, run.ExitCode) << run.Output;
    EXPECT_EQ((std::vector<std::wstring>{L"Thing", L"Thing\\Thing.skvw", L"Thing\\wp_data.ini"}), FolderListing(folder));
}

// An existing folder that holds only the user's own file is not taken as a package. The run ends
// with 1 rather than the 2 given for bad input, and the folder keeps exactly what it held.
TEST(Importer, FolderThatIsNoPackageIsNotOverwritten)
{
    const std::wstring folder = MakeScratchFolder(L"not-a-package");
    CreateDirectoryW((folder + L"\\Mine").c_str(), nullptr);
    WriteTextFile(folder + L"\\Mine\\notes.txt", "mine");
    const ImporterRun run = RunImporter(Quoted(TestModelPath(L"OBJ\\box.obj")) + L" --into " + Quoted(folder + L"\\Mine"));
    EXPECT_EQ(1u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find("is not a wallpaper package")) << run.Output;
    EXPECT_EQ((std::vector<std::wstring>{L"Mine", L"Mine\\notes.txt"}), FolderListing(folder));
}

// DETACHED_PROCESS starts the importer without a console, as when a model is dropped onto it. Its
// answers then come as message boxes, which the watcher collects in the order they appear.
TEST(Importer, DroppedOntoWithoutAConsoleItAnswersInAMessageBox)
{
    const std::wstring folder = MakeScratchFolder(L"dropped");
    MessageBoxWatcher boxes;
    const ImporterRun good = RunImporter(Quoted(TestModelPath(L"glTF2\\BoxTextured-glTF-Binary\\BoxTextured.glb")) +
                                             L" --into " + Quoted(folder + L"\\Box"),
                                         DETACHED_PROCESS);
    EXPECT_EQ(0u, good.ExitCode);
    const ImporterRun bad = RunImporter(Quoted(TestModelPath(L"invalid\\empty.obj")), DETACHED_PROCESS);
    EXPECT_EQ(2u, bad.ExitCode);
    // Both boxes must appear within five seconds. The first is the success of the earlier run and
    // the second is the refusal.
    ASSERT_TRUE(boxes.WaitForCount(2, 5000));
    const std::vector<SeenMessageBox> seen = boxes.Seen();
    EXPECT_EQ("Notification", Narrow(seen[0].Caption));
    // A find result of 0 means the text begins with this sentence. Only "start Skyvane" may come
    // anywhere after it.
    EXPECT_EQ(0u, Narrow(seen[0].Text).find("Imported BoxTextured.glb as the wallpaper \"BoxTextured\"")) << Narrow(seen[0].Text);
    EXPECT_NE(std::string::npos, Narrow(seen[0].Text).find("start Skyvane")) << Narrow(seen[0].Text);
    EXPECT_EQ("Cannot import empty.obj: the file is empty.", Narrow(seen[1].Text));
}

}  // namespace
