// Scene loading, drawing and the wallpaper fade on a real device, checked
// through the objects made and the pixels of rendered frames.
#include <gtest/gtest.h>

#include "app/skyvane_state.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "render/frame_step.h"
#include "render/graphics_device.h"
#include "render/orbit_camera.h"
#include "render/scene_drawing.h"
#include "render/wallpaper_fade.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/program_in_process.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

// Each test gets a reset program state, a device made for the desktop window and a scratch folder;
// a failed device creation is fatal in SetUp, so gtest skips the test body, and TearDown releases
// the graphics whatever the test left.
class SceneOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSkyvaneState();
        g_app.desktop.RootDesktopWindow = GetDesktopWindow();
        g_app.settings.GraphicsQuality = 1;
        g_app.settings.BorderRotate = false;
        SetOrbitCamera(g_app.camera, 8.0f, 0.0f, 0.34f);
        ASSERT_EQ(S_OK, CreateProgramDevice());
        // Every test of the fixture asks for the same scratch folder name.
        folder_ = MakeScratchFolder(L"scene");
    }
    void TearDown() override { ReleaseProgramGraphics(false); }

    // Writes a cube mesh with one subset for each material and, when given, the wp_data.ini beside
    // it that the loader reads from the mesh's folder, then returns the mesh path to load; within
    // a test a later call without a descriptor leaves the earlier one in place.
    std::wstring Package(const wchar_t* name, const std::vector<TestMaterial>& materials, const char* descriptor = nullptr)
    {
        const std::wstring path = folder_ + L"\\" + name;
        WriteTextFile(path, CubeMeshText(materials));
        if (descriptor != nullptr)
            WriteTextFile(folder_ + L"\\wp_data.ini", descriptor);
        return path;
    }
    // Runs one whole frame at 20 ms: the parts from ProgramRender are advanced by ProgramFrame
    // before they are drawn, so fades and camera move first, and the finished frame is then read
    // from the device.
    Frame Compose()
    {
        g_app.frame.FrameTime = 20;
        RenderParts parts = ProgramRender();
        AdvanceFrame(parts, ProgramFrame());
        DrawPicture(parts);
        return Frame(g_app.graphics.Device);
    }

    std::wstring folder_;
};

// AddRef then Release leaves the count as it was and returns it, the number of references held
// before the call.
ULONG References(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

TEST_F(SceneOnDevice, MaterialsNamingOneTextureShareOneObjectHeldOnce)
{
    WriteSolidBmp(folder_ + L"\\shared.bmp", 8, 8, 200, 40, 40);
    const std::wstring mesh =
        Package(L"Shared.skvw", {{1, 1, 1, "shared.bmp"}, {1, 1, 1, "shared.bmp"}, {1, 1, 1, "shared.bmp"}});
    ASSERT_EQ(S_OK, LoadProgramScene(mesh.c_str()));
    const LoadedScene& scene = g_app.scene;
    ASSERT_EQ(3u, scene.SubsetCount);
    ASSERT_NE(nullptr, scene.Textures[0]);
    // The same pointer each time: the three materials naming shared.bmp share one texture object.
    EXPECT_EQ(scene.Textures[0], scene.Textures[1]);
    EXPECT_EQ(scene.Textures[0], scene.Textures[2]);
    EXPECT_EQ(1u, References(scene.Textures[0])) << "one reference for all three materials";
    // A load that succeeds makes its mesh the current wallpaper.
    EXPECT_EQ(Narrow(mesh), Narrow(g_app.CurrentWallpaperPath));
    // The release clears every scene member and the device.
    ReleaseProgramGraphics(false);
    EXPECT_EQ(nullptr, g_app.scene.Textures);
    EXPECT_EQ(0u, g_app.scene.SubsetCount);
    EXPECT_EQ(nullptr, g_app.scene.Mesh);
    EXPECT_EQ(nullptr, g_app.graphics.Device);
    ReleaseProgramGraphics(false);  // twice in a row is harmless
    EXPECT_EQ(nullptr, g_app.graphics.Direct3D);
}

// The names differ only in case: both load, since the file system finds the file either way, yet
// the program makes one texture for each distinct name.
TEST_F(SceneOnDevice, TextureNamesAreComparedExactly)
{
    WriteSolidBmp(folder_ + L"\\Wood.bmp", 8, 8, 120, 80, 40);
    const std::wstring mesh = Package(L"Wood.skvw", {{1, 1, 1, "Wood.bmp"}, {1, 1, 1, "wood.bmp"}});
    ASSERT_EQ(S_OK, LoadProgramScene(mesh.c_str()));
    ASSERT_NE(nullptr, g_app.scene.Textures[0]);
    ASSERT_NE(nullptr, g_app.scene.Textures[1]) << "the file system finds the file in either case";
    EXPECT_NE(g_app.scene.Textures[0], g_app.scene.Textures[1]);
}

TEST_F(SceneOnDevice, MissingTextureLeavesItsSubsetUntexturedAndTheSceneLoaded)
{
    // The watcher records every message box the process shows while it lives, so an empty list
    // after the load means no notice came for the missing texture.
    MessageBoxWatcher boxes(GetCurrentProcessId());
    // nothere.bmp names a file that does not exist; the second material names no texture at all.
    const std::wstring mesh = Package(L"Bare.skvw", {{0.9f, 0.1f, 0.1f, "nothere.bmp"}, {0.1f, 0.9f, 0.1f, ""}});
    ASSERT_EQ(S_OK, LoadProgramScene(mesh.c_str()));
    EXPECT_EQ(nullptr, g_app.scene.Textures[0]);
    EXPECT_EQ(nullptr, g_app.scene.Textures[1]);
    const D3DMATERIAL9& material = g_app.scene.Materials[0];
    EXPECT_FLOAT_EQ(material.Diffuse.r, material.Ambient.r) << "ambient is replaced by diffuse";
    EXPECT_FLOAT_EQ(material.Diffuse.g, material.Ambient.g);
    // A notice is modal: it would have been shown and answered before the load returned.
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(SceneOnDevice, MissingMeshShowsTheNoticeAndChangesNothing)
{
    const std::wstring first = Package(L"First.skvw", {{0.5f, 0.5f, 0.5f, ""}}, "[FONCOLOR]\nR=12\n");
    ASSERT_EQ(S_OK, LoadProgramScene(first.c_str()));
    // Releasing and recreating the device empties the loaded scene but keeps the current path and
    // descriptor, so what follows shows only what the failed load changes.
    ReleaseProgramGraphics(false);
    ASSERT_EQ(S_OK, CreateProgramDevice());

    MessageBoxWatcher boxes(GetCurrentProcessId());
    const std::wstring gone = folder_ + L"\\Gone.skvw";
    EXPECT_EQ(E_FAIL, LoadProgramScene(gone.c_str()));
    ASSERT_EQ(1u, boxes.Seen().size());
    // The notice names the failure with its own caption and text.
    EXPECT_EQ("Notification", Narrow(boxes.Seen()[0].Caption));
    EXPECT_EQ("Can't find wallpaper file", Narrow(boxes.Seen()[0].Text));
    EXPECT_EQ(Narrow(first), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_EQ(12, g_app.descriptor.BackgroundRed) << "the descriptor stays the previous wallpaper's";
    // The mesh is null because the release above cleared it and the failed load made none.
    EXPECT_EQ(nullptr, g_app.scene.Mesh);
}

TEST_F(SceneOnDevice, CorruptMeshFailsSilentlyAndThePreviousWallpaperStaysCurrent)
{
    const std::wstring first = Package(L"First.skvw", {{0.5f, 0.5f, 0.5f, ""}});
    ASSERT_EQ(S_OK, LoadProgramScene(first.c_str()));
    ReleaseProgramGraphics(false);
    ASSERT_EQ(S_OK, CreateProgramDevice());

    MessageBoxWatcher boxes(GetCurrentProcessId());
    const std::wstring corrupt = folder_ + L"\\Corrupt.skvw";
    // An X file header followed by a mesh cut off mid-vertex: the file exists, so no notice is
    // shown, yet the load fails.
    WriteTextFile(corrupt, "xof 0303txt 0032\nMesh Broken {\n 3;\n 1.0;2.0;");
    EXPECT_EQ(E_FAIL, LoadProgramScene(corrupt.c_str()));
    EXPECT_EQ(Narrow(first), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_EQ(nullptr, g_app.scene.Mesh);
    EXPECT_EQ(0u, g_app.scene.SubsetCount);
    // A notice is modal: it would have been shown and answered before the load returned.
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(SceneOnDevice, FrameShowsTheBackgroundAroundTheLitMesh)
{
    const std::wstring mesh =
        Package(L"Red.skvw", {{0.9f, 0.1f, 0.1f, ""}}, "[FONCOLOR]\nR=466\nG=30\nB=60\n");
    ASSERT_EQ(S_OK, LoadProgramScene(mesh.c_str()));
    const Frame frame = Compose();
    ASSERT_TRUE(frame.Valid());
    // R=466 is 0x1D2 and keeps 0xD2, which is 210; G=30 is 0x1E and B=60 is 0x3C, giving 0xD21E3C
    // at the corner, where no mesh is drawn.
    EXPECT_EQ(0xD21E3Cu, frame.Corner()) << "only the low 8 bits of each component count";
    const DWORD centre = frame.Centre();
    // The centre is on the cube, lit through its reddish material, so red leads there and it
    // differs from the background.
    EXPECT_GT(Red(centre), 120) << std::hex << centre;
    EXPECT_LT(Green(centre), 60) << std::hex << centre;
    EXPECT_NE(frame.Corner(), centre);
}

TEST_F(SceneOnDevice, TextureColourReachesTheFrame)
{
    // A 16 by 16 green picture on a white material over a black background: only the texture can
    // make the centre green.
    WriteSolidBmp(folder_ + L"\\green.bmp", 16, 16, 20, 220, 20);
    const std::wstring mesh = Package(L"Green.skvw", {{1, 1, 1, "green.bmp"}}, "[FONCOLOR]\nR=0\nG=0\nB=0\n");
    ASSERT_EQ(S_OK, LoadProgramScene(mesh.c_str()));
    const DWORD centre = Compose().Centre();
    EXPECT_GT(Green(centre), 120) << std::hex << centre;
    EXPECT_LT(Red(centre), 60) << std::hex << centre;
}

// Wine's D3DX gives every mesh at least one material, so a scene without
// subsets is the empty one a failed load leaves behind.
TEST_F(SceneOnDevice, SceneWithoutSubsetsShowsOnlyTheBackground)
{
    // "not a mesh" fails to load and leaves no subsets; the background set directly at 10, 20, 30
    // reads 0x0A141E at both the centre and the corner, so nothing is drawn over it.
    const std::wstring corrupt = folder_ + L"\\Corrupt.skvw";
    WriteTextFile(corrupt, "not a mesh");
    g_app.descriptor.BackgroundRed = 10;
    g_app.descriptor.BackgroundGreen = 20;
    g_app.descriptor.BackgroundBlue = 30;
    ASSERT_EQ(E_FAIL, LoadProgramScene(corrupt.c_str()));
    EXPECT_EQ(0u, g_app.scene.SubsetCount);
    const Frame frame = Compose();
    EXPECT_EQ(0x0A141Eu, frame.Centre());
    EXPECT_EQ(0x0A141Eu, frame.Corner());
}

TEST(FadeRules, ColourWithoutAPictureKeepsFiveBitsAChannel)
{
    // Each channel is shifted right by 3, keeping its top five bits, and placed with red highest:
    // 200, 100, 40 give 25, 12, 5, that is 0x19, 0x0C, 0x05, under the fixed top byte 0xF7; 7
    // drops to 0 and 255 to 31, which is 0x1F.
    EXPECT_EQ(0xF7190C05u, FadeColourFor(RGB(200, 100, 40)));
    EXPECT_EQ(0xF7000000u, FadeColourFor(RGB(7, 7, 7)));
    EXPECT_EQ(0xF71F1F1Fu, FadeColourFor(RGB(255, 255, 255)));
}

// The fade as the desktop layer starts it: from the user's old wallpaper or
// desktop colour.
void StartFade()
{
    // The current frame time goes to the fade along with the old wallpaper's path and the saved
    // desktop colour.
    StartWallpaperFade(g_app.fade, g_app.graphics.Device,
                       {g_app.desktop.OldWallpaperPath.c_str(), g_app.desktop.SavedDesktopColour}, g_app.frame.FrameTime);
}

TEST_F(SceneOnDevice, FadeWithoutPictureRunsItsCourseAtOneSecondFrames)
{
    // An empty old path means no picture, so the fade is a flat colour made from the saved desktop
    // colour.
    g_app.desktop.SavedDesktopColour = RGB(200, 100, 40);
    g_app.desktop.OldWallpaperPath.clear();
    g_app.frame.FrameTime = 1000;
    StartFade();  // started between frames
    ASSERT_TRUE(g_app.fade.FadeActive);
    // 0xF7190C05 is what FadeColourFor gives for the saved colour; no texture is made, but the
    // vertex buffer is.
    EXPECT_EQ(0xF7190C05u, g_app.fade.FadeColour);
    EXPECT_EQ(nullptr, g_app.fade.FadeTexture);
    EXPECT_NE(nullptr, g_app.fade.FadeVertexBuffer);
    EXPECT_NEAR(3.2f, g_app.fade.FadeScale, 1e-5);

    // One 1000 ms step takes the scale from 3.2 to 5.5, a rise of 2.3 for that second.
    StepWallpaperFade(g_app.fade, 1000);
    EXPECT_NEAR(5.5f, g_app.fade.FadeScale, 1e-5);
    EXPECT_TRUE(g_app.fade.FadeActive) << "the frame that takes it past 5.0 still shows it";
    StepWallpaperFade(g_app.fade, 1000);
    EXPECT_FALSE(g_app.fade.FadeActive) << "above 5.0 the fade ends";
    // When the fade ends its buffers are released.
    EXPECT_EQ(nullptr, g_app.fade.FadeVertexBuffer);
    EXPECT_EQ(nullptr, g_app.fade.FadeIndexBuffer);
}

TEST_F(SceneOnDevice, FadePictureCoversMostOfTheFirstFrame)
{
    const std::wstring mesh = Package(L"Grey.skvw", {{0.5f, 0.5f, 0.5f, ""}}, "[FONCOLOR]\nR=0\nG=0\nB=90\n");
    ASSERT_EQ(S_OK, LoadProgramScene(mesh.c_str()));
    const std::wstring picture = folder_ + L"\\old wallpaper.bmp";
    // A 64 by 36 yellow picture, unlike the grey mesh and the blue background.
    WriteSolidBmp(picture, 64, 36, 250, 200, 0);
    g_app.desktop.OldWallpaperPath = picture;
    g_app.frame.FrameTime = 20;
    StartFade();
    ASSERT_NE(nullptr, g_app.fade.FadeTexture);
    // With a picture the fade colour is all ones, so the texture shows in its own colours.
    EXPECT_EQ(0xFFFFFFFFu, g_app.fade.FadeColour);

    const auto yellow = [](DWORD c) { return Red(c) > 180 && Green(c) > 140 && Blue(c) < 80; };
    // More than half of the first frame's pixels are the old picture's.
    EXPECT_GT(Compose().Share(yellow), 0.5) << "the old picture fills most of the view";
    // At 20 ms a frame, 200 frames bound the wait at four seconds of fade time; the loop stops as
    // soon as the fade does.
    for (int i = 0; i < 200 && g_app.fade.FadeActive; ++i)
        Compose();
    EXPECT_FALSE(g_app.fade.FadeActive);
    EXPECT_LT(Compose().Share(yellow), 0.01) << "and is gone when the fade ends";
}

// The fade's texture: its size and the texels at the top and bottom left.
struct FadeTexels {
    UINT Width = 0, Height = 0;
    DWORD Top = 0, Bottom = 0;
};

// Returns zeros when there is no texture or it cannot be read, so the size and colour checks fail
// instead of reading through a null pointer; it reads the first texel of row 0 and of the last
// row, found at (Height - 1) times the pitch, which can exceed the width in bytes, and masks off
// the top byte.
FadeTexels ReadFadeTexels()
{
    FadeTexels texels;
    IDirect3DTexture9* texture = g_app.fade.FadeTexture;
    D3DSURFACE_DESC description = {};
    D3DLOCKED_RECT locked = {};
    if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &description)) ||
        FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return texels;
    texels.Width = description.Width;
    texels.Height = description.Height;
    const BYTE* bits = static_cast<const BYTE*>(locked.pBits);
    texels.Top = *reinterpret_cast<const DWORD*>(bits) & 0xFFFFFF;
    texels.Bottom = *reinterpret_cast<const DWORD*>(bits + static_cast<size_t>(description.Height - 1) * locked.Pitch) &
                    0xFFFFFF;
    texture->UnlockRect(0);
    return texels;
}

// Read by the system's loader or, for anything but a plain BMP, by D3DX:
// every picture comes out the same way up, in its colours, at its size.
TEST_F(SceneOnDevice, FadePictureKeepsItsRowsColoursAndSizeWhateverReadsIt)
{
    // The PNG case is first written as a BMP, then read by D3DX and saved as PNG, so the PNG holds
    // the same rows.
    const struct {
        const char* Name;
        int Bits;
        bool TopDown;
        bool AsPng;
    } pictures[] = {
        {"24-bit BMP", 24, false, false},
        {"32-bit BMP", 32, false, false},
        {"32-bit BMP stored top down", 32, true, false},
        {"PNG", 24, false, true},
    };
    for (const auto& each : pictures) {
        SCOPED_TRACE(each.Name);
        // One BMP path is reused and overwritten for each picture.
        const std::wstring bmp = folder_ + L"\\bands.bmp";
        // The top half red, the bottom half blue.
        WriteBmp(bmp, 50, 30, each.Bits, each.TopDown,
                 [](int row) { return row < 15 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
        std::wstring picture = bmp;
        if (each.AsPng) {
            IDirect3DTexture9* read = nullptr;
            // D3DX_DEFAULT_NONPOW2 and no filter keep the 50 by 30 size and the exact colours in
            // the texture that is saved.
            ASSERT_EQ(S_OK, D3DXCreateTextureFromFileExW(g_app.graphics.Device, bmp.c_str(), D3DX_DEFAULT_NONPOW2,
                                                         D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED,
                                                         D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &read));
            picture = folder_ + L"\\bands.png";
            ASSERT_EQ(S_OK, D3DXSaveTextureToFileW(picture.c_str(), D3DXIFF_PNG, read, nullptr));
            read->Release();
        }
        g_app.desktop.OldWallpaperPath = picture;
        StartFade();
        const FadeTexels texels = ReadFadeTexels();
        EXPECT_EQ(50u, texels.Width);
        EXPECT_EQ(30u, texels.Height);
        // Red in row 0 and blue in the last row show the picture was not turned upside down,
        // whether its file stores rows bottom up or top down.
        EXPECT_EQ(0xFF0000u, texels.Top) << std::hex << texels.Top;
        EXPECT_EQ(0x0000FFu, texels.Bottom) << std::hex << texels.Bottom;
        // Releasing the fade between pictures makes each start build its texture afresh.
        ReleaseWallpaperFade(g_app.fade);
    }
}

TEST(DeviceCreation, RefusedDeviceShowsTheNoticeThenFailsLeavingNothingBehind)
{
    ResetSkyvaneState();
    g_app.desktop.RootDesktopWindow = GetDesktopWindow();
    g_app.settings.GraphicsQuality = 1;
    MessageBoxWatcher boxes(GetCurrentProcessId());
    const DeviceFault fault(L"2");  // the hardware and the software attempt
    EXPECT_EQ(E_FAIL, CreateProgramDevice());
    ASSERT_EQ(1u, boxes.Seen().size());
    // One notice in all: the refused software device shows none of its own.
    EXPECT_EQ("Failed to create device in Hardware mode,\nwill try to run application in Software mode.",
              Narrow(boxes.Seen()[0].Text));
    // Nothing stays half made: no device, no Direct3D object and no font.
    EXPECT_EQ(nullptr, g_app.graphics.Device);
    EXPECT_EQ(nullptr, g_app.graphics.Direct3D) << "the failed creation released its Direct3D object";
    EXPECT_EQ(nullptr, g_app.frameRate.Font);
    EXPECT_EQ(L"0", fault.Remaining()) << "one refusal for each attempt";
}

TEST(DeviceCreation, SoftwareVertexProcessingAfterARefusedHardwareDevice)
{
    ResetSkyvaneState();
    g_app.desktop.RootDesktopWindow = GetDesktopWindow();
    g_app.settings.GraphicsQuality = 1;
    MessageBoxWatcher boxes(GetCurrentProcessId());
    // Only the first creation, the hardware device, is refused.
    const DeviceFault fault(L"1");
    ASSERT_EQ(S_OK, CreateProgramDevice());
    EXPECT_EQ(1u, boxes.Seen().size()) << "the notice, then the software device";
    D3DDEVICE_CREATION_PARAMETERS created = {};
    ASSERT_EQ(D3D_OK, g_app.graphics.Device->GetCreationParameters(&created));
    // The device that was made uses software vertex processing.
    EXPECT_NE(0u, created.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    ReleaseProgramGraphics(false);
}

TEST(DeviceCreation, FpsFontFollowsTheSetting)
{
    ResetSkyvaneState();
    g_app.desktop.RootDesktopWindow = GetDesktopWindow();
    g_app.settings.GraphicsQuality = 1;
    g_app.settings.ShowFPS = true;
    ASSERT_EQ(S_OK, CreateProgramDevice());
    // The font is made only because ShowFPS is set.
    EXPECT_NE(nullptr, g_app.frameRate.Font);
    EXPECT_TRUE(g_app.settings.ShowFPS);
    EXPECT_EQ(static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)), g_app.graphics.DisplayWidth);
    // The aspect ratio is width over height; a 1920 by 1080 screen, for instance, gives 1.7778.
    EXPECT_FLOAT_EQ(static_cast<float>(g_app.graphics.DisplayWidth) / g_app.graphics.DisplayHeight,
                    g_app.graphics.AspectRatio);
    ReleaseProgramGraphics(false);
    EXPECT_EQ(nullptr, g_app.frameRate.Font);
}

// Real Direct3D objects, each with one reference of the test's own, so the
// test can count what the program still holds.
std::vector<IDirect3D9*> g_madeObjects;

// Makes a real Direct3D object and takes one extra reference for the test, so the object outlives
// the program's release and its count can still be read; a later Release returning 0 shows the
// program holds none.
IDirect3D9* CountedDirect3D()
{
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3D != nullptr) {
        direct3D->AddRef();
        g_madeObjects.push_back(direct3D);
    }
    return direct3D;
}

TEST(DeviceCreation, ReloadReleasesTheDirect3DObjectOfEveryFailedAttempt)
{
    ResetSkyvaneState();
    HWND root = GetDesktopWindow();
    g_app.desktop.RootDesktopWindow = root;
    g_app.settings.GraphicsQuality = 1;
    const std::wstring mesh = MakeScratchFolder(L"reload") + L"\\Cube.skvw";
    WriteTextFile(mesh, CubeMeshText({{0.5f, 0.5f, 0.5f, ""}}));
    g_app.CurrentWallpaperPath = mesh;
    g_madeObjects.clear();
    // From here the program's Direct3D objects come from CountedDirect3D, one for each creation
    // attempt, until the source is reset below.
    SetDirect3DSource(CountedDirect3D);
    MessageBoxWatcher boxes(GetCurrentProcessId());
    std::vector<ReloadOutcome> attempts;
    {
        // Two whole attempts fail (the hardware and the software device of
        // each); the third makes its device.
        const DeviceFault fault(L"4");
        // The fault is in force only inside this block, so its four refusals cover exactly these
        // three attempts.
        WallpaperParts parts = ProgramWallpaper();
        for (int attempt = 0; attempt < 3; ++attempt)
            attempts.push_back(TryReloadOnNewDevice(parts, {nullptr, nullptr, root, false, false, 0}));
    }
    SetDirect3DSource(nullptr);
    // Each failed attempt reports NoDevice, and the third reports Loaded.
    EXPECT_EQ((std::vector<ReloadOutcome>{ReloadOutcome::NoDevice, ReloadOutcome::NoDevice, ReloadOutcome::Loaded}),
              attempts);
    EXPECT_EQ(2u, boxes.Seen().size()) << "a notice for each refused hardware device";
    EXPECT_NE(nullptr, g_app.scene.Mesh) << "the scene is on the third attempt's device";
    ASSERT_EQ(3u, g_madeObjects.size()) << "one Direct3D object an attempt";
    // Release returning 0 means the test held the last reference, so the program let go of its own
    // when that attempt failed.
    EXPECT_EQ(0u, g_madeObjects[0]->Release()) << "the first attempt's object was released before the second";
    EXPECT_EQ(0u, g_madeObjects[1]->Release()) << "and the second's before the third";
    EXPECT_EQ(g_madeObjects[2], g_app.graphics.Direct3D);
    ReleaseProgramGraphics(true);
    EXPECT_EQ(0u, g_madeObjects[2]->Release()) << "the program's last reference goes with its graphics";
}

// A reload whose device is made but whose wallpaper cannot be loaded says
// so, to the caller and to the user, and leaves no trial behind: it failed
// cleanly, it did not end the program.
TEST(DeviceCreation, AReloadWhoseWallpaperCannotBeLoadedReportsIt)
{
    // Two ways a reload's wallpaper can fail, each with its own notice.
    const struct {
        const char* Case;
        const char* Content;  // null: no file at all
        const char* Notice;
    } cases[] = {
        {"damaged", "xof 0303txt 0032\nMesh { 3; 1.0; }", "Can't load scene"},
        {"missing", nullptr, "Can't find wallpaper file"},
    };
    for (const auto& c : cases) {
        ResetSkyvaneState();
        HWND root = GetDesktopWindow();
        g_app.desktop.RootDesktopWindow = root;
        g_app.settings.GraphicsQuality = 1;
        const std::wstring mesh = MakeScratchFolder(L"reload-fails") + L"\\Broken.skvw";
        if (c.Content != nullptr)
            WriteTextFile(mesh, c.Content);
        g_app.CurrentWallpaperPath = mesh;
        MessageBoxWatcher boxes(GetCurrentProcessId());
        WallpaperParts parts = ProgramWallpaper();
        // The device comes up but the wallpaper does not, which is reported as WallpaperFailed
        // rather than NoDevice.
        EXPECT_EQ(ReloadOutcome::WallpaperFailed, TryReloadOnNewDevice(parts, {nullptr, nullptr, root, false, false, 0}))
            << c.Case;
        EXPECT_NE(nullptr, g_app.graphics.Device) << c.Case << ": the device is there";
        EXPECT_EQ(nullptr, g_app.scene.Mesh) << c.Case;
        const std::vector<SeenMessageBox> seen = boxes.Seen();
        ASSERT_EQ(1u, seen.size()) << c.Case;
        EXPECT_EQ(c.Notice, Narrow(seen[0].Text)) << c.Case;
        // No trial is left behind, neither in the program's state nor as a WallpaperOnTrial value
        // under Software\Skyvane.
        EXPECT_FALSE(g_app.switching.WallpaperOnTrial) << c.Case;
        EXPECT_FALSE(RegistryValueExists(L"Software\\Skyvane", L"WallpaperOnTrial")) << c.Case;
        // Each case releases everything before the next one resets the state.
        ReleaseProgramGraphics(true);
    }
}

}  // namespace
