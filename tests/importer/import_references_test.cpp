// What a model refers to is read from the model's own folder only: pictures,
// buffers and material libraries named anywhere else are refused by name
// and never embedded, whatever the working folder holds; pictures that
// declare too many pixels are refused from their header; and a package is
// replaced only by a whole new one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "importer/image_files.h"
#include "importer/model_folder.h"
#include "tests/importer/import_support.h"
#include "tests/support/desktop_session.h"
#include "tests/support/test_paths.h"

namespace {

// These are nine floats, the three corners of one triangle in the z = 0 plane. That makes the 36
// bytes that every glTF text below gives its buffer view, and the size the short-buffer refusal
// reports.
const std::string TriangleBytes = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});

// Each backslash or double quote gets a backslash put before it, so a Windows path such as C:\a is
// written into the JSON as "C:\\a" and reads back as written. No other characters are escaped.
std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// One triangle whose buffer is `buffer` (declared `byteLength` long) and,
// when `picture` is given, one textured material of that picture.
std::string GltfText(const std::string& buffer, size_t byteLength, const std::string& picture)
{
    // The accessor and buffer view always describe the same 36 bytes. Only the buffer's uri and
    // declared byteLength vary, which lets a test claim far more bytes than the file holds. With
    // an empty picture, the material, images and textures are all left out.
    std::string text = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],"
                       "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}" +
                       std::string(picture.empty() ? "" : ",\"material\":0") +
                       "}]}],"
                       "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"}],"
                       "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":36}],"
                       "\"buffers\":[{\"uri\":" + JsonString(buffer) + ",\"byteLength\":" + std::to_string(byteLength) + "}]";
    // The one image becomes texture 0 and the base colour texture of material 0, which the
    // primitive names.
    if (!picture.empty())
        text += ",\"images\":[{\"uri\":" + JsonString(picture) + "}],\"textures\":[{\"source\":0}],"
                "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0}}}]";
    return text + "}";
}

// This is one textured triangle using material Skin from the library named by `library`, written
// into the mtllib line exactly as given.
std::string ObjText(const std::string& library)
{
    return "mtllib " + library + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl Skin\nf 1/1 2/2 3/3\n";
}

// The Skin material is white, with `picture`, as written, for its diffuse map.
std::string MtlText(const std::string& picture)
{
    return "newmtl Skin\nKd 1 1 1\nmap_Kd " + picture + "\n";
}

// The pixels come from a linear congruential generator with a fixed seed, taking the top byte of
// each state. Every picture of one size therefore has the same noisy bytes from run to run.
void WritePicture(const std::wstring& path, int width, int height)
{
    ImportedImage image;
    image.Width = width;
    image.Height = height;
    image.Rgba.resize(static_cast<size_t>(width) * height * 4);
    uint32_t seed = 12345;
    for (unsigned char& byte : image.Rgba) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(seed >> 24);
    }
    // ASSERT inside a void helper returns from this helper alone on failure. The calling test goes
    // on but is marked failed.
    ASSERT_TRUE(WritePngFile(path, image)) << Narrow(path);
}

// The folders of one case: the model's own, a place outside it that holds
// a private picture, and a working folder of its own.
struct Scene {
    // Root is the case's scratch folder. Model is Root\Models\Boat, two levels below Root, so
    // "../../Pictures" from it reaches Pictures. Working holds files only a lookup from the
    // working folder would find, and packages go under Out.
    std::wstring Root, Model, Pictures, Working, Out;
};

// This lays out the bait each hostile case can reach. Pictures holds a private picture and a
// library naming inside.png. Models holds a buffer just above the model's folder. The model's
// folder holds inside.png. Working holds a picture and a buffer found nowhere else.
Scene MakeScene(const wchar_t* name)
{
    Scene s;
    s.Root = MakeScratchFolder(name);
    s.Model = s.Root + L"\\Models\\Boat";
    s.Pictures = s.Root + L"\\Pictures";
    s.Working = s.Root + L"\\Working";
    s.Out = s.Root + L"\\Out";
    for (const std::wstring& folder : {s.Root + L"\\Models", s.Model, s.Pictures, s.Working, s.Out})
        CreateDirectoryW(folder.c_str(), nullptr);
    WritePicture(s.Pictures + L"\\private.png", 4, 4);
    WriteTextFile(s.Pictures + L"\\private.mtl", MtlText("inside.png"));
    WriteTextFile(s.Root + L"\\Models\\outside.bin", TriangleBytes);
    WritePicture(s.Model + L"\\inside.png", 4, 4);
    WritePicture(s.Working + L"\\onlyhere.png", 4, 4);
    WriteTextFile(s.Working + L"\\workbuffer.bin", TriangleBytes);
    return s;
}

// Says which reference a case plants: a glTF image or buffer uri, an OBJ texture map, or an OBJ
// material library.
enum class Refers { GltfPicture, GltfBuffer, ObjPicture, ObjLibrary };

struct HostileReference {
    const char* What;
    Refers Kind;
    // The reference as the model writes it; {root} is the case's folder.
    const char* Reference;
    DWORD ExitCode;
    const char* Says;  // {ref} is the reference as written
};

// A refused picture or library is only left out, so the import ends with 0. A refused buffer
// leaves no mesh, so it ends with 2. The cases naming files that only the working folder holds
// must report a missing or unreadable file, not a found one.
const HostileReference HostileReferences[] = {
    {"a glTF picture two folders up", Refers::GltfPicture, "../../Pictures/private.png", 0,
     "texture {ref} lies outside the model's folder and is left out"},
    {"a glTF picture up with backslashes", Refers::GltfPicture, "..\\..\\Pictures\\private.png", 0,
     "texture {ref} lies outside the model's folder"},
    {"a glTF picture up in percent escapes", Refers::GltfPicture, "%2e%2e/%2e%2e/Pictures/private.png", 0,
     "texture {ref} lies outside the model's folder"},
    {"a glTF picture by its absolute path", Refers::GltfPicture, "{root}\\Pictures\\private.png", 0,
     "texture {ref} lies outside the model's folder"},
    {"a glTF picture by a device path", Refers::GltfPicture, "\\\\?\\{root}\\Pictures\\private.png", 0,
     "texture {ref} lies outside the model's folder"},
    {"a glTF picture by a local device path", Refers::GltfPicture, "\\\\.\\{root}\\Pictures\\private.png", 0,
     "texture {ref} lies outside the model's folder"},
    {"a glTF picture only the working folder holds", Refers::GltfPicture, "onlyhere.png", 0,
     "texture {ref} could not be read"},
    {"a glTF buffer one folder up", Refers::GltfBuffer, "../outside.bin", 2,
     "its buffer {ref} lies outside the model's folder"},
    {"a glTF buffer by its absolute path", Refers::GltfBuffer, "{root}\\Models\\outside.bin", 2,
     "its buffer {ref} lies outside the model's folder"},
    {"a glTF buffer only the working folder holds", Refers::GltfBuffer, "workbuffer.bin", 2,
     "the file {ref} it refers to is missing"},
    {"an OBJ picture two folders up", Refers::ObjPicture, "../../Pictures/private.png", 0,
     "texture {ref} lies outside the model's folder and is left out"},
    {"an OBJ picture by its absolute path", Refers::ObjPicture, "{root}\\Pictures\\private.png", 0,
     "texture {ref} lies outside the model's folder"},
    {"an OBJ picture by a device path", Refers::ObjPicture, "\\\\?\\{root}\\Pictures\\private.png", 0,
     "texture {ref} lies outside the model's folder"},
    {"an OBJ picture only the working folder holds", Refers::ObjPicture, "onlyhere.png", 0,
     "texture {ref} could not be read"},
    {"an OBJ material library two folders up", Refers::ObjLibrary, "../../Pictures/private.mtl", 0,
     "material library {ref} lies outside the model's folder and is left out"},
};

// Every occurrence is replaced, and the search resumes after the value just inserted. A value that
// itself contains the placeholder is therefore not replaced again, and the loop ends.
std::string Filled(std::string text, const std::string& placeholder, const std::string& value)
{
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

class ModelReference : public ::testing::TestWithParam<HostileReference> {};

TEST_P(ModelReference, OutsideTheModelsFolderIsRefusedByNameAndNothingOfItIsEmbedded)
{
    const HostileReference& c = GetParam();
    const Scene s = MakeScene(L"references");
    // {root} becomes the scratch folder's real path, so the absolute and device-path references
    // point at the actual Pictures folder.
    const std::string reference = Filled(c.Reference, "{root}", Narrow(s.Root));
    std::wstring model;
    switch (c.Kind) {
    case Refers::GltfPicture:
        // The buffer lies inside the model's folder here, so the picture is the only reference
        // under test.
        WriteTextFile(s.Model + L"\\model.bin", TriangleBytes);
        model = s.Model + L"\\Boat.gltf";
        WriteTextFile(model, GltfText("model.bin", 36, reference));
        break;
    case Refers::GltfBuffer:
        model = s.Model + L"\\Boat.gltf";
        // There is no picture, so the buffer's uri is the only reference the model makes.
        WriteTextFile(model, GltfText(reference, 36, ""));
        break;
    case Refers::ObjPicture:
        // The library sits beside the model and is allowed. Only the picture it names is hostile.
        WriteTextFile(s.Model + L"\\Boat.mtl", MtlText(reference));
        model = s.Model + L"\\Boat.obj";
        WriteTextFile(model, ObjText("Boat.mtl"));
        break;
    case Refers::ObjLibrary:
        model = s.Model + L"\\Boat.obj";
        WriteTextFile(model, ObjText(reference));
        break;
    }
    // Started in a working folder that holds what the model names.
    wchar_t before[MAX_PATH * 2] = {};
    // The test's own current folder is saved, moved to Working for the run, and restored
    // afterwards, so the tests that follow in this process start where they did.
    GetCurrentDirectoryW(MAX_PATH * 2, before);
    ASSERT_TRUE(SetCurrentDirectoryW(s.Working.c_str()));
    const ImporterRun run = RunImporter(Quoted(model) + L" --into " + Quoted(s.Out + L"\\Boat"), 0, ImporterExePath(), 30000);
    SetCurrentDirectoryW(before);

    EXPECT_EQ(c.ExitCode, run.ExitCode) << run.Output;
    const std::string says = Filled(c.Says, "{ref}", reference);
    EXPECT_NE(std::string::npos, run.Output.find(says)) << "expected: " << says << "\ngot: " << run.Output;
    const std::vector<std::wstring> written = FolderListing(s.Out);
    // On success the package may hold only the mesh and the ini. Any other file there would be the
    // refused picture or library, copied in. On failure Out must stay empty.
    if (c.ExitCode == 0)
        EXPECT_EQ((std::vector<std::wstring>{L"Boat", L"Boat\\Boat.skvw", L"Boat\\wp_data.ini"}), written)
            << "a picture was embedded";
    else
        EXPECT_TRUE(written.empty()) << Narrow(written.front());
}

INSTANTIATE_TEST_SUITE_P(Hostile, ModelReference, ::testing::ValuesIn(HostileReferences),
                         [](const ::testing::TestParamInfo<HostileReference>& param) { return TestNameOf(param.param.What); });

// "./model.bin" and "maps/../maps/deck.png" step out and back but stay inside the folder, so both
// are read. The picture lands in the package under its bare name deck.png.
TEST(ModelReference, PictureAndBufferInsideTheModelsFolderAreRead)
{
    const Scene s = MakeScene(L"references-inside");
    CreateDirectoryW((s.Model + L"\\maps").c_str(), nullptr);
    WritePicture(s.Model + L"\\maps\\deck.png", 4, 4);
    WriteTextFile(s.Model + L"\\model.bin", TriangleBytes);
    WriteTextFile(s.Model + L"\\Boat.gltf", GltfText("./model.bin", 36, "maps/../maps/deck.png"));
    const ImporterRun run = RunImporter(Quoted(s.Model + L"\\Boat.gltf") + L" --into " + Quoted(s.Out + L"\\Boat"));
    EXPECT_EQ(0u, run.ExitCode) << run.Output;
    EXPECT_EQ(std::string::npos, run.Output.find("lies outside")) << run.Output;
    EXPECT_EQ((std::vector<std::wstring>{L"Boat", L"Boat\\Boat.skvw", L"Boat\\deck.png", L"Boat\\wp_data.ini"}),
              FolderListing(s.Out));
}

// The file holds 36 bytes but the glTF declares a thousand million. The refusal quotes both
// numbers and ends with 2, and nothing is written to Out.
TEST(ModelReference, BufferShorterThanItsByteLengthIsRefusedBeforeItIsRead)
{
    const Scene s = MakeScene(L"short-buffer");
    WriteTextFile(s.Model + L"\\model.bin", TriangleBytes);
    WriteTextFile(s.Model + L"\\Boat.gltf", GltfText("model.bin", 1000000000, ""));
    const ImporterRun run = RunImporter(Quoted(s.Model + L"\\Boat.gltf") + L" --into " + Quoted(s.Out + L"\\Boat"));
    EXPECT_EQ(2u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find("Cannot import Boat.gltf: its buffer model.bin holds 36 bytes where its "
                                                 "byteLength says 1000000000."))
        << run.Output;
    EXPECT_TRUE(FolderListing(s.Out).empty());
}

// A PNG of a few dozen bytes whose header declares `width` x `height`: the
// pixel data is a single empty row, so only a decoder that believes the
// header allocates for it.
std::string PngDeclaring(uint32_t width, uint32_t height)
{
    // This is the CRC-32 that PNG chunks carry, worked out bit by bit. The term 0u - (c & 1u) is
    // all ones when the low bit is set and zero otherwise, so the polynomial is XORed in only for
    // set bits.
    auto crc = [](const std::string& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    // Writes four bytes, most significant first, the order PNG uses for lengths, sizes and CRCs.
    auto big = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // A chunk is its data length, its type, its data, and then the CRC of type and data together.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return big(static_cast<uint32_t>(data.size())) + type + data + big(crc(type + data));
    };
    // Width and height come first in the header, big-endian, so any declared size fits in these
    // few bytes whatever the pixel data holds.
    const std::string header = big(width) + big(height) + std::string("\x08\x06\x00\x00\x00", 5);
    // zlib: one stored block of a filter byte and four zero bytes.
    const std::string idat = std::string("\x78\x01\x01\x05\x00\xFA\xFF\x00\x00\x00\x00\x00\x00\x05\x00\x01", 16);
    // The file is the eight-byte PNG signature followed by the header, data and end chunks.
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", idat) + chunk("IEND", "");
}

// A 16384-square picture named by the model is left out with a warning that quotes its size and
// the 8192 limit. The import still succeeds, and the package holds no picture.
TEST(ModelReference, PictureDeclaringTooManyPixelsIsLeftOutFromItsHeader)
{
    const Scene s = MakeScene(L"huge-picture");
    WriteTextFile(s.Model + L"\\big.png", PngDeclaring(16384, 16384));
    WriteTextFile(s.Model + L"\\model.bin", TriangleBytes);
    WriteTextFile(s.Model + L"\\Boat.gltf", GltfText("model.bin", 36, "big.png"));
    const ImporterRun run = RunImporter(Quoted(s.Model + L"\\Boat.gltf") + L" --into " + Quoted(s.Out + L"\\Boat"), 0,
                                        ImporterExePath(), 30000);
    EXPECT_EQ(0u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos,
              run.Output.find("texture big.png is left out: it declares 16384x16384 pixels, more than the 8192 a side"))
        << run.Output;
    EXPECT_EQ((std::vector<std::wstring>{L"Boat", L"Boat\\Boat.skvw", L"Boat\\wp_data.ini"}), FolderListing(s.Out));
}

// The header is read before anything is decoded: the side limit and the
// model's budget of pixels, in a table.
TEST(ModelReference, DeclaredSizeIsCheckedAgainstTheSideAndTheModelsBudget)
{
    // The small picture is 4x4, or 16 pixels, which sets the budget cases: 15 pixels left refuses
    // it, and exactly 16 decodes it.
    const Scene s = MakeScene(L"picture-sizes");
    WritePicture(s.Model + L"\\small.png", 4, 4);
    const std::string small = ReadFileBytes(s.Model + L"\\small.png");
    const struct {
        const char* What;
        std::string Bytes;
        uint64_t PixelsLeft;
        bool Decoded;
        const char* Why;  // part of it; "" for none
    } cases[] = {
        {"16384 a side", PngDeclaring(16384, 16384), ModelPictureBudget, false, "declares 16384x16384 pixels"},
        {"wide past the side", PngDeclaring(8193, 1), ModelPictureBudget, false, "declares 8193x1 pixels"},
        {"tall past the side", PngDeclaring(1, 8193), ModelPictureBudget, false, "declares 1x8193 pixels"},
        {"the budget spent by earlier pictures", small, 15, false, "its 4x4 pixels pass the 67108864"},
        {"the budget's last pixels", small, 16, true, ""},
        {"no picture at all", "not a picture", ModelPictureBudget, false, ""},
    };
    // Each case starts from a fresh budget set to its PixelsLeft, so no case spends another's
    // pixels.
    for (const auto& c : cases) {
        PictureBudget budget;
        budget.PixelsLeft = c.PixelsLeft;
        ImportedImage image;
        std::string why;
        EXPECT_EQ(c.Decoded, DecodeImage(reinterpret_cast<const unsigned char*>(c.Bytes.data()), c.Bytes.size(), budget,
                                         image, why))
            << c.What;
        // find("") is 0 for any text, so an empty Why checks nothing about the reason given.
        EXPECT_NE(std::string::npos, why.find(c.Why)) << c.What << ": " << why;
        // A refused picture leaves the budget as it was. A decoded one spends its 16 pixels, so 16
        // left becomes 0, and it yields 4 x 4 x 4 = 64 RGBA bytes.
        EXPECT_EQ(c.Decoded ? 0u : c.PixelsLeft, budget.PixelsLeft) << c.What;
        EXPECT_EQ(c.Decoded ? 64u : 0u, image.Rgba.size()) << c.What;
    }
}

TEST(ModelReference, PackagePathLongerThan127CharactersImports)
{
    const Scene s = MakeScene(L"long-package-path");
    // The target folder gets a 100-character name, which puts the path of the copied inside.png
    // past 127 characters.
    const std::wstring target = s.Out + L"\\" + std::wstring(100, L'd') + L"\\Boat";
    WriteTextFile(s.Model + L"\\model.bin", TriangleBytes);
    WriteTextFile(s.Model + L"\\Boat.gltf", GltfText("model.bin", 36, "inside.png"));
    const ImporterRun run = RunImporter(Quoted(s.Model + L"\\Boat.gltf") + L" --into " + Quoted(target));
    EXPECT_EQ(0u, run.ExitCode) << run.Output;
    // This is checked after the run because the length also depends on where the scratch folder
    // lies.
    ASSERT_GT((target + L"\\inside.png").size(), 127u);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((target + L"\\Boat.skvw").c_str())) << run.Output;
    EXPECT_EQ(ReadFileBytes(s.Model + L"\\inside.png").empty(), false);
    EXPECT_FALSE(ReadFileBytes(target + L"\\inside.png").empty()) << run.Output;
}

// Every file under `folder` with its bytes.
std::vector<std::pair<std::wstring, std::string>> FolderContent(const std::wstring& folder)
{
    // Each listed entry is paired with its bytes, so two snapshots compare names and contents
    // together.
    std::vector<std::pair<std::wstring, std::string>> content;
    for (const std::wstring& name : FolderListing(folder))
        content.emplace_back(name, ReadFileBytes(folder + L"\\" + name));
    return content;
}

// A first package of three entries is made. A second import into the same folder is then killed as
// soon as it starts writing, and the folder must still hold byte for byte what it held before.
TEST(ModelReference, ImportStoppedHalfWayLeavesTheEarlierPackageWhole)
{
    const Scene s = MakeScene(L"stopped-import");
    const std::wstring target = s.Out + L"\\Boat";
    WriteTextFile(s.Model + L"\\model.bin", TriangleBytes);
    WriteTextFile(s.Model + L"\\Boat.gltf", GltfText("model.bin", 36, "inside.png"));
    ASSERT_EQ(0u, RunImporter(Quoted(s.Model + L"\\Boat.gltf") + L" --into " + Quoted(target)).ExitCode);
    const auto earlier = FolderContent(target);
    ASSERT_EQ(3u, earlier.size());

    // A new version with a picture large enough that writing it takes a
    // while; the importer is stopped as soon as it has begun to write.
    WritePicture(s.Model + L"\\large.png", 4096, 2048);
    WriteTextFile(s.Model + L"\\Large.gltf", GltfText("model.bin", 36, "large.png"));
    // Writing counts as begun at any change to Out's listing against this snapshot, whether the
    // change is inside Boat or beside it.
    const std::vector<std::wstring> before = FolderListing(s.Out);
    const std::wstring exe = ImporterExePath();
    std::wstring commandLine = Quoted(exe) + L" " + Quoted(s.Model + L"\\Large.gltf") + L" --name Boat --into " + Quoted(target);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &info));
    bool writing = false;
    const DWORD start = GetTickCount();
    // Polls every 2 ms while the process still runs, giving up after 60 s. Unsigned subtraction of
    // tick counts stays right across a wrap. If the import ends first, writing stays false and the
    // test fails below.
    while (!writing && WaitForSingleObject(info.hProcess, 2) == WAIT_TIMEOUT && GetTickCount() - start < 60000)
        writing = FolderListing(s.Out) != before;
    const bool stopped = writing && TerminateProcess(info.hProcess, 9);
    // Waiting for the killed process to end before comparing means no write is still under way
    // when the folder is read.
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    ASSERT_TRUE(stopped) << "the import ended (or never began writing) before it could be stopped";

    EXPECT_EQ(earlier, FolderContent(target));
}

}  // namespace

namespace {

// References that stay at or below the starting folder after . and .. are resolved are allowed,
// including "..deck.png", which is a name and not a step up. These fail: empty, the folder itself,
// steps above it, rooted, drive, stream, UNC and device paths, and names with control characters.
TEST(ModelReference, RuleKeepsReferencesInsideTheFolderTheyStartIn)
{
    const struct {
        const wchar_t* Reference;
        bool Stays;
    } cases[] = {
        {L"deck.png", true},
        {L"maps/deck.png", true},
        {L"maps\\deck.png", true},
        {L"./maps/./deck.png", true},
        {L"maps//deck.png", true},
        {L"maps/../deck.png", true},
        {L"..deck.png", true},
        {L"", false},
        {L".", false},
        {L"maps/..", false},
        {L"../deck.png", false},
        {L"..\\deck.png", false},
        {L"maps/../../deck.png", false},
        {L".../deck.png", false},
        {L".. /deck.png", false},
        {L"/deck.png", false},
        {L"\\deck.png", false},
        {L"C:\\Users\\me\\Pictures\\private.jpg", false},
        {L"C:deck.png", false},
        {L"deck.png:hidden", false},
        {L"\\\\server\\share\\deck.png", false},
        {L"\\\\?\\C:\\deck.png", false},
        {L"\\\\.\\C:\\deck.png", false},
        {L"//server/share/deck.png", false},
        {L"maps/\x01.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Stays, ReferenceStaysInFolder(c.Reference)) << Narrow(c.Reference);
}

}  // namespace

namespace {

// The Unix path of a Windows one, as Wine maps it.
std::wstring UnixPathOf(const std::wstring& path)
{
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    // The function is looked up at run time. Where kernel32 does not export it, the result is null
    // and the returned path is empty.
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = unixFileName != nullptr ? unixFileName(path.c_str()) : nullptr;
    if (unixPath == nullptr)
        return std::wstring();
    // Each byte of the Unix path is widened to one wide character. The buffer it came in is freed
    // on the process heap.
    const std::wstring wide(unixPath, unixPath + strlen(unixPath));
    HeapFree(GetProcessHeap(), 0, unixPath);
    return wide;
}

// A Unix program run with `arguments` until `done` holds. Wine makes no
// Unix symbolic links itself, and does not follow a Unix process to its
// end, so the outcome is awaited.
bool RunUnixUntil(const char* program, const std::wstring& arguments, const std::function<bool()>& done)
{
    const std::wstring exe = FromUnixPath(program);
    std::wstring commandLine = Quoted(exe) + L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // The handles are closed at once, and the outcome is judged only by `done`, polled for up to
    // 30 seconds.
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return WaitFor(done, 30000);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A link in the model's folder to a picture outside it, and a linked
// folder that holds one, are refused like the path they lead to.
TEST(ModelReference, LinkOutOfTheModelsFolderIsRefused)
{
    // The links are relative to the model's folder: link.png leads to Pictures\private.png and
    // linked leads to Pictures. Both must be refused, with the reference named as the model wrote
    // it.
    const Scene s = MakeScene(L"linked-picture");
    const std::wstring fileLink = s.Model + L"\\link.png", folderLink = s.Model + L"\\linked";
    ASSERT_TRUE(RunUnixUntil("/bin/ln", L"-s ../../Pictures/private.png " + Quoted(UnixPathOf(fileLink)),
                             [&] { return Exists(fileLink); }));
    ASSERT_TRUE(RunUnixUntil("/bin/ln", L"-s ../../Pictures " + Quoted(UnixPathOf(folderLink)),
                             [&] { return Exists(folderLink); }));
    WriteTextFile(s.Model + L"\\model.bin", TriangleBytes);
    // Each reference rewrites the same model and imports it into the same Out\Boat. Each time, the
    // package must hold no picture.
    for (const char* reference : {"link.png", "linked/private.png"}) {
        WriteTextFile(s.Model + L"\\Boat.gltf", GltfText("model.bin", 36, reference));
        const ImporterRun run = RunImporter(Quoted(s.Model + L"\\Boat.gltf") + L" --into " + Quoted(s.Out + L"\\Boat"));
        EXPECT_EQ(0u, run.ExitCode) << run.Output;
        EXPECT_NE(std::string::npos, run.Output.find("texture " + std::string(reference) + " lies outside the model's folder"))
            << run.Output;
        EXPECT_EQ((std::vector<std::wstring>{L"Boat", L"Boat\\Boat.skvw", L"Boat\\wp_data.ini"}), FolderListing(s.Out))
            << reference;
    }
    // Taken away as links, so the next run's clearing never walks through them.
    EXPECT_TRUE(RunUnixUntil("/bin/rm", Quoted(UnixPathOf(fileLink)) + L" " + Quoted(UnixPathOf(folderLink)),
                             [&] { return !Exists(fileLink) && !Exists(folderLink); }));
}

}  // namespace
