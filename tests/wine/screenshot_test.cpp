// Screenshots of the running scene from the tray menu, in this process.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdlib>
#include <mmsystem.h>

#include "app/mode_changes.h"
#include "app/program_exit.h"
#include "app/frame_loop.h"
#include "app/host_window.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "app/host_window_proc.h"
#include "desktop/snapshot.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "packages/wallpaper_catalog.h"
#include "render/graphics_device.h"
#include "render/scene_drawing.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/program_in_process.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/standin_shell.h"
#include "tests/support/live_wallpaper.h"
#include "tests/support/test_paths.h"

namespace {

// Drives the tray menu's screenshot command inside the running program and checks the files and
// tray balloon it leaves. The first test drops the graphics device, so there is no frame to save,
// and expects neither a file nor a balloon. The second test expects numbered JPEG files in the
// Skyvane\Screenshots folder under Documents, each taking the lowest free number, and a balloon
// naming the file and the folder. The saved picture is then loaded back through Direct3D and
// sampled to show that it holds the rendered scene.
TEST_F(LiveWallpaper, ScreenshotThatCannotBeWrittenShowsNoBalloon)
{
    const std::wstring folder = DocumentsFolder() + L"\\Skyvane\\Screenshots\\";
    DeleteFileW((folder + L"Screen_1.jpg").c_str());
    // No device, so no frame to save.
    ReleaseProgramGraphics(false);
    Command(IDM_SCREENSHOT);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"Screen_1.jpg").c_str()));
    EXPECT_EQ("", Narrow(g_app.tray.TrayIconData.szInfoTitle)) << "no \"Saved as\" for a file never written";
    EXPECT_EQ(0u, g_app.tray.TrayIconData.uFlags & NIF_INFO);
}

TEST_F(LiveWallpaper, ScreenshotsTakeTheNextFreeNumberAndSaySo)
{
    const std::wstring folder = DocumentsFolder() + L"\\Skyvane\\Screenshots\\";
    for (int n = 1; n <= 4; ++n)
        DeleteFileW((folder + L"Screen_" + std::to_wstring(n) + L".jpg").c_str());
    // RemoveDirectoryW only removes empty folders, so the numbered files are deleted first. With
    // both folders gone, the first screenshot has to create them.
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW((DocumentsFolder() + L"\\Skyvane").c_str());
    Frames(120);  // past the start's fade
    Command(IDM_SCREENSHOT);
    EXPECT_TRUE(GetFileAttributesW((folder + L"Screen_1.jpg").c_str()) != INVALID_FILE_ATTRIBUTES)
        << "the first screenshot makes both folders";
    EXPECT_EQ("Saved as: Screen_1.jpg", Narrow(g_app.tray.TrayIconData.szInfoTitle));
    EXPECT_EQ(Narrow(folder), Narrow(g_app.tray.TrayIconData.szInfo));
    // The stored flags hold just message, icon and tip. No NIF_INFO bit is left set, even though
    // the balloon's title and text are filled.
    EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), g_app.tray.TrayIconData.uFlags);

    // With 1 and 3 taken, the next screenshot must fill the gap at 2 rather than follow the
    // highest number.
    CopyFileW((folder + L"Screen_1.jpg").c_str(), (folder + L"Screen_3.jpg").c_str(), FALSE);
    Command(IDM_SCREENSHOT);
    EXPECT_TRUE(GetFileAttributesW((folder + L"Screen_2.jpg").c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ("Saved as: Screen_2.jpg", Narrow(g_app.tray.TrayIconData.szInfoTitle));

    D3DXIMAGE_INFO info;
    ASSERT_EQ(S_OK, D3DXGetImageInfoFromFileW((folder + L"Screen_2.jpg").c_str(), &info));
    EXPECT_EQ(D3DXIFF_JPG, info.ImageFileFormat);
    EXPECT_EQ(static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)), info.Width);

    // The picture is the scene: the wallpaper's background in the corner,
    // its cube in the middle (JPEG allows a little drift).
    IDirect3DSurface9* picture = nullptr;
    // A scratch-pool surface in X8R8G8B8 can be locked and read on the CPU as one DWORD per pixel.
    // D3DX_FILTER_NONE loads the JPEG without rescaling it.
    ASSERT_EQ(S_OK, g_app.graphics.Device->CreateOffscreenPlainSurface(info.Width, info.Height, D3DFMT_X8R8G8B8,
                                                                      D3DPOOL_SCRATCH, &picture, nullptr));
    ASSERT_EQ(S_OK, D3DXLoadSurfaceFromFileW(picture, nullptr, nullptr, (folder + L"Screen_2.jpg").c_str(), nullptr,
                                             D3DX_FILTER_NONE, 0, nullptr));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(S_OK, picture->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    auto pixel = [&](UINT x, UINT y) {
        return *reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch + x * 4);
    };
    const DWORD corner = pixel(8, 8);
    const DWORD centre = pixel(info.Width / 2, info.Height / 2);
    picture->UnlockRect();
    picture->Release();
    // In X8R8G8B8, bits 16 to 23 are red, 8 to 15 green and 0 to 7 blue. The corner must be within
    // 6 of (40, 60, 80) on each channel.
    EXPECT_NEAR(40, static_cast<int>((corner >> 16) & 0xFF), 6) << std::hex << corner;
    EXPECT_NEAR(60, static_cast<int>((corner >> 8) & 0xFF), 6) << std::hex << corner;
    EXPECT_NEAR(80, static_cast<int>(corner & 0xFF), 6) << std::hex << corner;
    // The sum of the three channel differences must exceed 100. For example, a centre of (140, 60,
    // 80) against a corner of (40, 60, 80) sums to exactly 100 and fails.
    const int difference = std::abs(static_cast<int>((centre >> 16) & 0xFF) - static_cast<int>((corner >> 16) & 0xFF)) +
                           std::abs(static_cast<int>((centre >> 8) & 0xFF) - static_cast<int>((corner >> 8) & 0xFF)) +
                           std::abs(static_cast<int>(centre & 0xFF) - static_cast<int>(corner & 0xFF));
    EXPECT_GT(difference, 100) << std::hex << corner << " " << centre;
}

}  // namespace
