// Wallpapers picked from the menu and changed automatically, running,
// switched off and full screen for the screen saver, in this process.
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
#include "app/program_settings.h"
#include "app/session_end_watch.h"
#include "resources/program_messages.h"
#include "packages/failed_wallpapers.h"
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

TEST_F(LiveWallpaper, MenuPicksLoadInPlaceOrResume)
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    Command(IDM_WALLPAPER_FIRST);  // the one already shown
    EXPECT_EQ(device, g_app.graphics.Device) << "nothing is reloaded";
    EXPECT_EQ(1, g_app.settings.LastWpIn);

    Command(IDM_WALLPAPER_FIRST + 2);
    EXPECT_EQ(Narrow(MenuWallpaper(3)), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_EQ(3, g_app.settings.LastWpIn);
    EXPECT_NE(nullptr, g_app.graphics.Device);

    Command(IDM_SHUTDOWN);
    Command(IDM_WALLPAPER_FIRST + 2);  // the current one, in shutdown mode
    EXPECT_FALSE(SwitchedOff(g_app.mode)) << "any pick in shutdown mode resumes";
    EXPECT_EQ(Narrow(MenuWallpaper(3)), Narrow(g_app.CurrentWallpaperPath));

    Command(IDM_SHUTDOWN);
    Command(IDM_WALLPAPER_FIRST + 4);
    EXPECT_FALSE(SwitchedOff(g_app.mode));
    EXPECT_EQ(Narrow(MenuWallpaper(5)), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_EQ(44, g_app.descriptor.BackgroundRed) << "its descriptor is read";
}

TEST_F(LiveWallpaper, AutomaticChangeFollowsTheMenuOrder)
{
    const struct {
        int LastWpIn;
        int Loaded;  // position now shown, 0: nothing new
        int After;
        bool Notice;
    } cases[] = {{5, 1, 1, false}, {0, 1, 1, false}, {-1, 0, 0, true}, {-2, 1, 1, false}, {2, 3, 3, false}};
    for (const auto& c : cases) {
        MessageBoxWatcher boxes(GetCurrentProcessId());
        Command(IDM_WALLPAPER_FIRST + 1);  // show wallpaper 2
        g_app.settings.AutoChangeW = 3;
        g_app.settings.LastWpIn = c.LastWpIn;
        g_app.switching.LastAutoChange = 1000;
        g_app.frame.FrameClock = 1000 + 180000;
        AutoChangeWallpaper();
        EXPECT_EQ(Narrow(MenuWallpaper(2)), Narrow(g_app.CurrentWallpaperPath)) << "not yet due";
        g_app.frame.FrameClock = 1000 + 180001;
        AutoChangeWallpaper();
        const int shown = c.Loaded != 0 ? c.Loaded : 2;
        EXPECT_EQ(Narrow(MenuWallpaper(shown)), Narrow(g_app.CurrentWallpaperPath)) << "LastWpIn " << c.LastWpIn;
        EXPECT_EQ(c.After, g_app.settings.LastWpIn) << "LastWpIn " << c.LastWpIn;
        EXPECT_EQ(1000u + 180000u, g_app.switching.LastAutoChange);
        // The notice is modal: shown and answered before the change returned.
        EXPECT_EQ(c.Notice ? 1u : 0u, boxes.Seen().size()) << "LastWpIn " << c.LastWpIn;
    }
}

// A mark goes once its wallpaper draws a frame, also one shown from outside
// the menu (as a command names it), and when its file is gone; a drive
// that is merely away is no file gone.
TEST_F(LiveWallpaper, AMarkGoesWhenItsWallpaperDrawsOrItsFileIsGone)
{
    const std::wstring inMenu = MenuWallpaper(2);
    const std::wstring outside = MakeScratchFolder(L"marked-outside") + L"\\Outside.skvw";
    WriteTextFile(outside, CubeMeshText({{0.5f, 0.5f, 0.5f, ""}}));
    const std::wstring gone = MakeScratchFolder(L"marked-gone") + L"\\Gone.skvw";
    const std::wstring awayDrive = L"\\\\nowhere-host\\share\\Away.skvw";
    for (const std::wstring& path : {inMenu, outside, gone, awayDrive})
        MarkWallpaper(path);

    PruneWallpaperMarks();
    EXPECT_FALSE(WallpaperMarked(gone)) << "its file is gone";
    EXPECT_TRUE(WallpaperMarked(inMenu));
    EXPECT_TRUE(WallpaperMarked(outside));
    EXPECT_TRUE(WallpaperMarked(awayDrive)) << "a network drive that is away keeps its mark";

    WallpaperParts parts = ProgramWallpaper();
    SwitchToWallpaper(parts, ProgramDisplay(), outside.c_str());
    ASSERT_EQ(Narrow(outside), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_TRUE(WallpaperMarked(outside)) << "loaded, not yet drawn";
    Frames(1);
    EXPECT_FALSE(WallpaperMarked(outside)) << "it drew a frame";
    EXPECT_TRUE(WallpaperMarked(inMenu));
    ClearWallpaperMark(inMenu);
    ClearWallpaperMark(awayDrive);
}

// The session ends while the program's own thread is busy loading (it
// answers no message then): the thread that watches for the end ends the
// trial, so the next start marks nothing. A session end that was called
// off leaves the trial as it was.
TEST(SessionEndWatch, TheEndOfTheSessionEndsTheTrialWhileTheProgramIsBusy)
{
    ResetSkyvaneState();
    ClearSkyvaneRegistry();
    StartSessionEndWatch(g_app.shell);
    HWND watch = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (watch = FindWindowW(SessionEndWatchClass, nullptr)) != nullptr; }, 5000));
    EXPECT_EQ(nullptr, GetParent(watch)) << "a top-level window hears the end of the session";
    const struct {
        const char* Case;
        WPARAM Ending;
        bool TrialLeft;
    } cases[] = {{"the session ends", TRUE, false}, {"the end is called off", FALSE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        SwitchState loading;
        BeginWallpaperTrial(loading, L"C:\\loading\\Slow.skvw");
        // Sent from here, this thread pumping nothing meanwhile: only the
        // watching thread can answer it.
        DWORD_PTR answer = 0;
        EXPECT_NE(0, SendMessageTimeoutW(watch, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer));
        EXPECT_EQ(TRUE, static_cast<BOOL>(answer)) << "the watch never holds the end up";
        EXPECT_NE(0, SendMessageTimeoutW(watch, WM_ENDSESSION, c.Ending, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer));
        EXPECT_EQ(c.TrialLeft, RegistryValueExists(L"Software\\Skyvane", L"WallpaperOnTrial"));
        EXPECT_EQ(c.TrialLeft ? "C:\\loading\\Slow.skvw" : "", Narrow(MarkWallpaperLeftOnTrial()));
    }
    StopSessionEndWatch(g_app.shell);
    StopSessionEndWatch(g_app.shell);
    EXPECT_EQ(nullptr, FindWindowW(SessionEndWatchClass, nullptr)) << "its window goes with it";
    ClearSkyvaneRegistry();
}

// A wallpaper is on trial from its load to its first frame. A run that ends
// meanwhile (here: the trial left behind, as a crash leaves it) gets the
// wallpaper marked at the next start; the start then takes the next one
// that is not marked and says so, the automatic change steps over it, and
// a pick by hand gives it its chance again.
TEST_F(LiveWallpaper, AWallpaperThatEndedARunIsLeftOutUntilPickedByHand)
{
    const std::wstring second = MenuWallpaper(2), third = MenuWallpaper(3), fourth = MenuWallpaper(4);
    Command(IDM_WALLPAPER_FIRST + 1);
    EXPECT_EQ(Narrow(second), Narrow(RegistryText(L"Software\\Skyvane", L"WallpaperOnTrial"))) << "loaded, not yet shown";
    Frames(1);
    EXPECT_FALSE(RegistryValueExists(L"Software\\Skyvane", L"WallpaperOnTrial")) << "its first frame ends the trial";
    EXPECT_EQ(L"", MarkWallpaperLeftOnTrial()) << "a run that ended well marks nothing";

    for (const std::wstring& path : {second, third}) {
        SwitchState crashedRun;
        BeginWallpaperTrial(crashedRun, path);
        EXPECT_EQ(Narrow(path), Narrow(MarkWallpaperLeftOnTrial()));
    }
    EXPECT_TRUE(WallpaperMarked(second));
    EXPECT_TRUE(WallpaperMarked(third));
    EXPECT_FALSE(WallpaperMarked(fourth));

    const StartWallpaper start = WallpaperToStartWith(second);
    EXPECT_EQ(Narrow(fourth), Narrow(start.Path)) << "the next one not marked";
    EXPECT_EQ(4, start.Position);
    EXPECT_EQ("A wallpaper was left out", Narrow(g_app.tray.TrayIconData.szInfoTitle));
    EXPECT_NE(std::string::npos, Narrow(g_app.tray.TrayIconData.szInfo).find("ended Skyvane last time"))
        << Narrow(g_app.tray.TrayIconData.szInfo);
    EXPECT_EQ(L"", g_app.tray.BalloonOpens) << "a click on this balloon opens nothing";

    // The automatic change from the first steps over both.
    Command(IDM_WALLPAPER_FIRST);
    g_app.settings.AutoChangeW = 3;
    g_app.settings.LastWpIn = 1;
    g_app.switching.LastAutoChange = 1000;
    g_app.frame.FrameClock = 1000 + 180001;
    AutoChangeWallpaper();
    EXPECT_EQ(Narrow(fourth), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_EQ(4, g_app.settings.LastWpIn);

    Command(IDM_WALLPAPER_FIRST + 1);
    EXPECT_EQ(Narrow(second), Narrow(g_app.CurrentWallpaperPath)) << "picked by hand, it loads";
    EXPECT_NE(nullptr, g_app.scene.Mesh);
    EXPECT_FALSE(WallpaperMarked(second)) << "and its mark is gone";
    EXPECT_TRUE(WallpaperMarked(third));

    // Every one marked: the stored one is all there is, and stays.
    for (int position = 1; position <= 5; ++position) {
        SwitchState crashedRun;
        BeginWallpaperTrial(crashedRun, MenuWallpaper(position));
        MarkWallpaperLeftOnTrial();
    }
    const StartWallpaper kept = WallpaperToStartWith(second);
    EXPECT_EQ(Narrow(second), Narrow(kept.Path));
    EXPECT_EQ(0, kept.Position);
}

TEST_F(OneWallpaper, AutomaticChangeOnlyMovesItsTimeOn)
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    g_app.settings.AutoChangeW = 3;
    for (int round = 0; round < 2; ++round) {
        g_app.settings.LastWpIn = 1;
        g_app.switching.LastAutoChange = 1000;
        g_app.frame.FrameClock = 1000 + 180001;
        AutoChangeWallpaper();
        EXPECT_EQ(1, g_app.settings.LastWpIn) << "wraps to itself";
        EXPECT_EQ(device, g_app.graphics.Device) << "nothing is reloaded";
        EXPECT_EQ(1000u + 180000u, g_app.switching.LastAutoChange);
    }
}

TEST_F(LiveWallpaper, PickDuringScreenSaverFromShutdownLoadsFullScreenAndReturnsToShutdown)
{
    Command(IDM_SHUTDOWN);
    ASSERT_TRUE(SwitchedOff(g_app.mode));
    SendMessageW(g_app.shell.HostWindow, WM_SCREENSAVER, 0, 0);
    ASSERT_TRUE(InScreenSaver(g_app.mode));
    EXPECT_TRUE(IsWindowVisible(g_app.shell.HostWindow));
    EXPECT_NE(nullptr, g_app.graphics.Device) << "the scene is shown full screen";
    Frames(2);

    Command(IDM_WALLPAPER_FIRST + 3);
    EXPECT_TRUE(SwitchedOff(g_app.mode)) << "loaded in place, not resumed";
    EXPECT_TRUE(InScreenSaver(g_app.mode));
    EXPECT_EQ(Narrow(MenuWallpaper(4)), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_NE(nullptr, g_app.graphics.Device);
    EXPECT_FALSE(shell_.LayeredAttributes().Layered);
    Frames(2);

    SendMessageW(g_app.shell.HostWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(InScreenSaver(g_app.mode));
    EXPECT_TRUE(SwitchedOff(g_app.mode)) << "back to shutdown mode";
    EXPECT_EQ(nullptr, g_app.graphics.Device);
    EXPECT_FALSE(IsWindowVisible(g_app.shell.HostWindow));
    EXPECT_FALSE(shell_.LayeredAttributes().Layered);
}

}  // namespace
