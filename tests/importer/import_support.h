// What the importer's tests share: the test models, the importer run as a
// process, and a rendered frame read as "model" and "background" pixels.
#pragma once
#include <windows.h>
#include <initializer_list>
#include <string>
#include <vector>

// A file of Debian's assimp-testmodels, as Wine sees it.
std::wstring TestModelPath(const wchar_t* relative);

// A path in quotes, for a command line.
std::wstring Quoted(const std::wstring& text);

// The bytes of little-endian floats, as a glTF buffer holds them.
std::string FloatBytes(std::initializer_list<float> values);

// SkyvaneImport.exe run to its end with these arguments, its output read.
// One still running after `timeoutMs` is ended; its exit code is then
// STILL_ACTIVE.
struct ImporterRun {
    DWORD ExitCode = STILL_ACTIVE;
    std::string Output;  // what it wrote to its standard output and error
};
std::wstring ImporterExePath();
ImporterRun RunImporter(const std::wstring& arguments, DWORD creationFlags = 0,
                        const std::wstring& exe = ImporterExePath(), DWORD timeoutMs = 120000);

// A fresh program record and its device on the root desktop window, with a
// camera that moves only when a test moves it.
HRESULT CreateDeviceWithStillCamera();

// A test's name from a table case's description.
std::string TestNameOf(const char* what);

// Puts the program's camera at stop `index` of the loaded descriptor.
void ViewFromStop(int index);

enum class SceneVariant { AsLoaded, Unlit, NoCulling, FrontsCulled, Untextured };

// A frame of the loaded scene as the program draws it, split into the
// pixels of the background colour and the model's.
struct ModelPicture {
    UINT Width = 0, Height = 0;
    std::vector<DWORD> Pixels;  // 0xRRGGBB
    std::vector<bool> Model;
    double Share = 0;           // of the frame covered by the model
    double CentreX = 0, CentreY = 0;  // of the model's pixels, 0..1
    UINT Left = 0, Top = 0, Right = 0, Bottom = 0;
};
ModelPicture DrawImportedScene(SceneVariant variant = SceneVariant::AsLoaded);

// The model covers a good part of the frame, centred, and nowhere reaches
// its edges.
void ExpectWholeInTheMiddle(const ModelPicture& picture);

// Share of the model's pixels (in either picture) that differ between two.
double DifferingShare(const ModelPicture& a, const ModelPicture& b);

// How much brighter the model's pixels of `lit` are than the same pixels
// of `unlit`, on average (0..255).
double BrightnessGain(const ModelPicture& lit, const ModelPicture& unlit);

// Every file and folder under `folder`, relative, sorted.
std::vector<std::wstring> FolderListing(const std::wstring& folder);
