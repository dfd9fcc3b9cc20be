// The live wallpaper taking the desktop and giving it back, run in this
// process against the stand-in shell, the real tray and a real device.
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

TEST_F(LiveWallpaper, DesktopLayerIsInPlaceWhileRunning)
{
    const LayeredState layer = shell_.LayeredAttributes();
    EXPECT_TRUE(layer.Layered);
    EXPECT_EQ(RGB(0x22, 0x22, 0x22), layer.Key);
    EXPECT_EQ(220, layer.Alpha);
    EXPECT_EQ(static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA), layer.Flags);
    EXPECT_EQ(RGB(0x22, 0x22, 0x22), GetSysColor(COLOR_DESKTOP));
    EXPECT_EQ("", Narrow(SystemWallpaper()));
    EXPECT_EQ(ProgramIcon(IDI_RUNNING), g_app.tray.TrayIconData.hIcon);
}

TEST_F(LiveWallpaper, ExitWhileRunningGivesTheDesktopBack)
{
    CleanExit();
    EXPECT_EQ(UserColour, GetSysColor(COLOR_DESKTOP));
    EXPECT_FALSE(shell_.LayeredAttributes().Layered);
    EXPECT_EQ(0, lstrcmpiW((DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp").c_str(), SystemWallpaper().c_str()));
    EXPECT_EQ(nullptr, g_app.graphics.Device);
    EXPECT_EQ("-16744320", Narrow(RegistryText(OptionsKey, L"FontColor")));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &g_app.tray.TrayIconData)) << "the tray icon is gone";
}

TEST_F(LiveWallpaper, ExitInShutdownModeOnlySavesTheSettings)
{
    Command(IDM_SHUTDOWN);
    const COLORREF later = RGB(5, 6, 7);
    SetDesktopColour(later);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
    CleanExit();
    EXPECT_EQ(later, GetSysColor(COLOR_DESKTOP));
    EXPECT_EQ("", Narrow(SystemWallpaper()));
    EXPECT_EQ("-16744320", Narrow(RegistryText(OptionsKey, L"FontColor")));
}

TEST_F(LiveWallpaper, WallpaperSetByAnotherProgramIsTakenBack)
{
    const std::wstring picture = install_ + L"\\holiday.bmp";
    WriteSolidBmp(picture, 32, 18, 250, 200, 0);
    // As if the user picked a picture in the display settings.
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(picture.c_str()),
                          SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    PumpMessagesFor(200);
    EXPECT_TRUE(g_app.fade.FadeActive) << "the new picture is shown falling away";
    EXPECT_EQ("", Narrow(SystemWallpaper()));
    EXPECT_EQ(RGB(0x22, 0x22, 0x22), GetSysColor(COLOR_DESKTOP));
    Frames(120);
    EXPECT_FALSE(g_app.fade.FadeActive);
    EXPECT_EQ("", Narrow(SystemWallpaper()));
}

TEST_F(LiveWallpaper, DesktopColourChosenWhileRunningIsTheOneGivenBack)
{
    Frames(120);
    const COLORREF chosen = RGB(120, 20, 40);
    SetDesktopColour(chosen);
    SendMessageW(g_app.shell.HostWindow, WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(RGB(0x22, 0x22, 0x22), GetSysColor(COLOR_DESKTOP)) << "the layer takes the desktop back";
    EXPECT_TRUE(g_app.fade.FadeActive);
    Command(IDM_SHUTDOWN);
    EXPECT_EQ(chosen, GetSysColor(COLOR_DESKTOP));
}

TEST_F(LiveWallpaper, UnrelatedSettingChangeWritesNothing)
{
    Frames(120);  // the start's fade has run its course
    ASSERT_FALSE(g_app.fade.FadeActive);
    DeleteRegistryValue(L"Control Panel\\Desktop", L"TileWallpaper");
    SendMessageW(g_app.shell.HostWindow, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_FALSE(g_app.fade.FadeActive);
    EXPECT_FALSE(RegistryValueExists(L"Control Panel\\Desktop", L"TileWallpaper"));
}

TEST_F(LiveWallpaper, TaskbarRestartBringsTheTrayIconBack)
{
    Shell_NotifyIconW(NIM_DELETE, &g_app.tray.TrayIconData);  // the shell lost its icons
    ASSERT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &g_app.tray.TrayIconData));
    SendMessageW(g_app.shell.HostWindow, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &g_app.tray.TrayIconData));
}

}  // namespace
