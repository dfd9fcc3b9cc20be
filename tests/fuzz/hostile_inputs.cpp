/*
 * Runs one fuzz input through the program's own loaders, chosen by kind. The scene kinds copy the
 * input into the work folder beside a generated cube mesh or descriptor, then LoadAndDraw reuses
 * or makes the device in the global g_app, loads the scene and drives the camera tour. A settings
 * input is instead written into the registry, then the settings are loaded, a new device is built,
 * frames are driven and the settings are saved. SettingsRunScope puts the touched registry values
 * and the program folder back on the way out. Every path shares g_app, so a device made by
 * EnsureDevice outlives a scene run until graphics are released.
 */
#include "tests/fuzz/hostile_inputs.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/program_options.h"
#include "app/program_settings.h"
#include "app/skyvane_state.h"
#include "packages/scene_loading.h"
#include "render/camera_tour.h"
#include "render/frame_step.h"
#include "render/graphics_device.h"
#include "render/orbit_camera.h"
#include "render/scene_drawing.h"
#include "settings/program_folder.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

// Releases the graphics reached through the program's wallpaper parts: before and after each
// settings run, and when all runs end.
void ReleaseAllGraphics()
{
    WallpaperParts parts = ProgramWallpaper();
    ReleaseGraphics(parts, false);
}

// The order must match HostileKind's enumerators, because both name functions index this array by
// the enum's integer value.
const char* const KindNames[] = {"descriptor", "language", "mesh", "image", "settings"};

std::wstring Extension(const std::wstring& path)
{
    // PathFindExtensionW points at the extension with its dot, so "texture.bmp" gives ".bmp"; for
    // a name without one it points at the terminating null, which gives an empty string.
    const wchar_t* extension = PathFindExtensionW(path.c_str());
    return extension != nullptr ? extension : L"";
}

// The wallpaper beside the input: a cube, its first material naming
// `texture` when given.
std::wstring WriteCube(const std::wstring& work, const std::string& texture)
{
    const std::wstring mesh = work + L"\\Wallpaper.skvw";
    // Two materials: an empty `texture` leaves the first without a texture, and the second never
    // has one.
    WriteTextFile(mesh, CubeMeshText({{0.8f, 0.5f, 0.2f, texture}, {0.2f, 0.5f, 0.8f, ""}}));
    return mesh;
}

// The scene kinds draw what a first start draws: captions, the frame-rate
// overlay and the quick tour, so every stop and caption of a descriptor is
// visited.
void UseSceneSettings(AppSettings& settings)
{
    settings.GraphicsQuality = 1;
    settings.UseCaptions = true;
    // lstrcpynW's count includes the terminating null, so at most 31 characters are copied.
    lstrcpynW(settings.FontCaptions, L"Arial", 32);
    settings.FontSize = 70;
    settings.FontColor = 0xFF008080;
    settings.ShowFPS = true;
    settings.ChangeCamPos = true;
    settings.ChangeCamInterval = 0.134f;
    settings.FirstStartTour = true;
    lstrcpynW(settings.Language, L"EN", 16);
}

// Builds the device only once. While g_app holds one, the scene runs reuse it and the global state
// set by the previous run. Otherwise it resets that state, applies the scene settings and targets
// the desktop window. Only an exact S_OK counts as success.
bool EnsureDevice()
{
    if (g_app.graphics.Device != nullptr)
        return true;
    ResetSkyvaneState();
    UseSceneSettings(g_app.settings);
    HWND root = GetDesktopWindow();
    g_app.desktop.RootDesktopWindow = root;
    RenderParts parts = ProgramRender();
    return CreateGraphicsDevice(parts, {root, nullptr, root, false}) == S_OK;
}

void ClearScene()
{
    // Resets the scene globals between inputs so that one input's descriptor, tour stops, camera
    // or wallpaper path cannot reach the next. The orbit takes the same 8, 0 and 0.34 that the
    // registry mutator writes as the LastCam defaults.
    ReleaseScene(g_app.scene);
    g_app.descriptor = SceneDescriptor();
    g_app.tour = CameraTour();
    BuildBuiltInStops(g_app.tour);
    SetOrbitCamera(g_app.camera, 8.0f, 0.0f, 0.34f);
    g_app.CurrentWallpaperPath.clear();
}

// The tour runs in steps of a few seconds through every stop; some of the
// steps are drawn.
void DriveFrames(int steps)
{
    // With 2500 ms a step, 40 steps cover 100 seconds and 9 steps cover 22.5. Only every eighth
    // step is drawn: steps 0, 8, 16, 24 and 32 of 40, or steps 0 and 8 of 9.
    DWORD clock = 1000000;
    BeginFirstStartTour(g_app.tour, clock);
    for (int i = 0; i < steps; ++i) {
        clock += 2500;
        const FrameInput frame = {clock, 40, {320, 240}};
        RenderParts parts = ProgramRender();
        AdvanceFrame(parts, frame);
        if (i % 8 == 0)
            DrawPicture(parts);
        TakeRequestedTourFrames(g_app.tour);
    }
}

// Reports Loaded only when a device exists and LoadScene gives exactly S_OK. The note then gives
// the subset and stop counts. Otherwise the note says where the input was turned away.
HostileOutcome LoadAndDraw(const std::wstring& mesh, int steps)
{
    HostileOutcome outcome;
    if (!EnsureDevice()) {
        outcome.Note = "no device";
        return outcome;
    }
    ClearScene();
    RenderParts parts = ProgramRender();
    // The wallpaper path was just cleared, so LoadScene gets an empty current path and the mesh as
    // the new one. Any result other than S_OK is the refusal that the broken meshes expect.
    if (LoadScene(parts, g_app.CurrentWallpaperPath, mesh.c_str()) != S_OK) {
        outcome.Note = "scene refused";
        return outcome;
    }
    DriveFrames(steps);
    outcome.Loaded = true;
    outcome.Note = "subsets " + std::to_string(g_app.scene.SubsetCount) + ", stops " +
                   std::to_string(g_app.descriptor.CameraStops.size());
    // The scene is released, but the device stays in g_app for the next input.
    ReleaseScene(g_app.scene);
    return outcome;
}

// Where the language files meet the program: the install folder's "Lang"
// holds the input as the index and as the current language's file, and the
// language is applied from there.
void ReadAsLanguageFile(const std::wstring& work, const std::wstring& input)
{
    // The caller has pointed the program folder at `work`, so this "Lang" folder is the one the
    // program reads. Setting the language to EN makes the copied EN.ini the current language's
    // file.
    const std::wstring lang = work + L"\\Lang";
    CreateDirectoryW(lang.c_str(), nullptr);
    // FALSE lets the copy overwrite a file left by an earlier run in the same folder.
    CopyFileW(input.c_str(), (lang + L"\\LANGUAGES.ini").c_str(), FALSE);
    CopyFileW(input.c_str(), (lang + L"\\EN.ini").c_str(), FALSE);
    lstrcpynW(g_app.settings.Language, L"EN", 16);
    TranslateProgramMenu();
}

// Maps the key names of a registry input to subkeys of HKEY_CURRENT_USER. SettingsRunScope takes
// the entries at index 2 and 3 by position.
struct KeyName {
    const char* Name;
    const wchar_t* Path;
};
const KeyName RegistryKeys[] = {
    {"program", L"Software\\Skyvane"},
    {"options", L"Software\\Skyvane\\Options"},
    {"run", L"Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
    {"desktop", L"Control Panel\\Desktop"},
};

// A value of a key outside the program's own, kept to be put back.
struct ForeignValue {
    const wchar_t* Key;
    const wchar_t* Name;
    // False when the value did not exist before the run, so that restoring deletes it instead of
    // writing it.
    bool Present = false;
    DWORD Type = 0;
    std::vector<BYTE> Data;
};

// The first RegGetValueW call passes no buffer and only asks for the size. A missing key or value
// leaves Present false. The second call fills the buffer, and the buffer is then cut to the byte
// count actually returned.
ForeignValue SaveForeignValue(const wchar_t* key, const wchar_t* name)
{
    ForeignValue value;
    value.Key = key;
    value.Name = name;
    DWORD bytes = 0;
    // RRF_NOEXPAND keeps REG_EXPAND_SZ data unexpanded, so the value is put back as it was stored.
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &value.Type, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return value;
    // Two spare bytes leave room for a UTF-16 null that RegGetValueW may add to string data stored
    // without one.
    value.Data.resize(bytes + 2);
    bytes = static_cast<DWORD>(value.Data.size());
    value.Present = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &value.Type,
                                 value.Data.data(), &bytes) == ERROR_SUCCESS;
    value.Data.resize(bytes);
    return value;
}

void RestoreForeignValue(const ForeignValue& value)
{
    HKEY key = nullptr;
    // RegCreateKeyExW recreates the key if the run removed it; when even that fails, nothing is
    // put back.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, value.Key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (value.Present)
        RegSetValueExW(key, value.Name, 0, value.Type, value.Data.data(), static_cast<DWORD>(value.Data.size()));
    else
        RegDeleteValueW(key, value.Name);
    RegCloseKey(key);
}

// The keys and the working folder a settings run changes, put back as
// found also when an exception leaves the run.
class SettingsRunScope {
public:
    // saved_ is filled before the body sets the program folder, so each value is read before the
    // run can change it.
    explicit SettingsRunScope(const std::wstring& work)
        : saved_{SaveForeignValue(RegistryKeys[2].Path, L"Skyvane"),
                 SaveForeignValue(RegistryKeys[3].Path, L"SCRNSAVE.EXE"),
                 SaveForeignValue(RegistryKeys[3].Path, L"ScreenSaveActive")}
    {
        SetProgramFolder(work);
    }
    // Graphics are released first, then the program's registry is cleared, then the saved values
    // are written back, and finally the program folder is reset.
    ~SettingsRunScope()
    {
        ReleaseAllGraphics();
        ClearSkyvaneRegistry();
        for (const ForeignValue& value : saved_)
            RestoreForeignValue(value);
        SetProgramFolder(L"");
    }
    SettingsRunScope(const SettingsRunScope&) = delete;
    SettingsRunScope& operator=(const SettingsRunScope&) = delete;

private:
    const ForeignValue saved_[3];
};

// Any device left by scene runs is released first, because this run must build its device from the
// settings it loads. The scope is declared after that release and before anything else changes.
HostileOutcome RunSettings(const std::wstring& input, const std::wstring& work)
{
    ReleaseAllGraphics();
    const SettingsRunScope scope(work);
    const std::wstring mesh = WriteCube(work, "");

    ClearSkyvaneRegistry();
    ApplyRegistryInput(ReadFileBytes(input));
    // The state is reset after the input is written to the registry and before the settings are
    // read, so only the registry feeds LoadProgramSettings.
    ResetSkyvaneState();
    ListOnlyWallpaper(mesh);
    HostileOutcome outcome;
    if (!LoadProgramSettings()) {
        outcome.Note = "no wallpaper";
        return outcome;
    }
    HWND root = GetDesktopWindow();
    g_app.desktop.RootDesktopWindow = root;
    RenderParts parts = ProgramRender();
    if (CreateGraphicsDevice(parts, {root, nullptr, root, false}) != S_OK) {
        outcome.Note = "no device";
    } else if (LoadScene(parts, g_app.CurrentWallpaperPath, g_app.CurrentWallpaperPath.c_str()) != S_OK) {
        outcome.Note = "scene refused";
    } else {
        DriveFrames(9);
        outcome.Loaded = true;
        outcome.Note = "quality " + std::to_string(g_app.settings.GraphicsQuality);
    }
    // The settings are saved whether the device and scene succeeded or not. Only a failed
    // LoadProgramSettings skips this.
    SaveProgramSettings();
    return outcome;
}

}  // namespace

const char* HostileKindName(HostileKind kind)
{
    // Expects one of the five enumerators; the value is used directly as an index.
    return KindNames[static_cast<int>(kind)];
}

bool HostileKindFromName(const std::string& name, HostileKind& kind)
{
    // The bound 5 is the number of KindNames entries. When no name matches, `kind` is left
    // untouched.
    for (int i = 0; i < 5; ++i) {
        if (name == KindNames[i]) {
            kind = static_cast<HostileKind>(i);
            return true;
        }
    }
    return false;
}

// Each line is split on '|'. A line with fewer than three fields, or with a key name that is not
// in RegistryKeys, is skipped, and fields past the fourth are ignored. For example,
// "options|ShowFPS|4|01000000" writes a REG_DWORD of 1 under Software\Skyvane\Options.
void ApplyRegistryInput(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '|'))
            fields.push_back(field);
        if (fields.size() < 3)
            continue;
        const wchar_t* path = nullptr;
        for (const KeyName& key : RegistryKeys)
            path = fields[0] == key.Name ? key.Path : path;
        if (path == nullptr)
            continue;
        std::vector<BYTE> data;
        const std::string hex = fields.size() > 3 ? fields[3] : "";
        // Hex digits are read in pairs, and an odd trailing digit is dropped. A pair that is not
        // hex makes strtoul give 0.
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            data.push_back(static_cast<BYTE>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            continue;
        // The name is widened byte by byte, and a type that is not a number parses as 0, which is
        // REG_NONE.
        const std::wstring name(fields[1].begin(), fields[1].end());
        RegSetValueExW(key, name.c_str(), 0, static_cast<DWORD>(std::strtoul(fields[2].c_str(), nullptr, 10)),
                       data.data(), static_cast<DWORD>(data.size()));
        RegCloseKey(key);
    }
}

// Each kind places the input where the program would meet it, then loads it. An enum value outside
// the switch returns a default outcome, with Loaded false.
HostileOutcome RunHostileInput(HostileKind kind, const std::wstring& inputFile, const std::wstring& work)
{
    // When the folder already exists, CreateDirectoryW just fails and the run reuses it.
    CreateDirectoryW(work.c_str(), nullptr);
    switch (kind) {
    case HostileKind::Descriptor: {
        CopyFileW(inputFile.c_str(), (work + L"\\wp_data.ini").c_str(), FALSE);
        return LoadAndDraw(WriteCube(work, ""), 40);
    }
    case HostileKind::Language: {
        // The program folder points at `work` only while the language is applied, and is reset
        // before the scene is loaded.
        SetProgramFolder(work);
        ReadAsLanguageFile(work, inputFile);
        SetProgramFolder(L"");
        CopyFileW(inputFile.c_str(), (work + L"\\wp_data.ini").c_str(), FALSE);
        return LoadAndDraw(WriteCube(work, ""), 40);
    }
    case HostileKind::Mesh: {
        // Removes a wp_data.ini left by an earlier run in this folder, so the mesh or texture is
        // loaded without a descriptor.
        DeleteFileW((work + L"\\wp_data.ini").c_str());
        const std::wstring mesh = work + L"\\Wallpaper.skvw";
        CopyFileW(inputFile.c_str(), mesh.c_str(), FALSE);
        return LoadAndDraw(mesh, 9);
    }
    case HostileKind::Image: {
        DeleteFileW((work + L"\\wp_data.ini").c_str());
        // The texture keeps the input's extension, and the first material of the cube names it.
        const std::wstring texture = L"texture" + Extension(inputFile);
        CopyFileW(inputFile.c_str(), (work + L"\\" + texture).c_str(), FALSE);
        return LoadAndDraw(WriteCube(work, Narrow(texture)), 9);
    }
    case HostileKind::Settings: return RunSettings(inputFile, work);
    }
    return HostileOutcome();
}

void EndHostileRuns()
{
    // Releases the device that scene runs keep between inputs.
    ReleaseAllGraphics();
}
