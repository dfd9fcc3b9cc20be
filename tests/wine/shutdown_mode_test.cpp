// Switching the live wallpaper off and on in this process: the snapshot,
// the tray, the notices that switch it off, the first-start round's end.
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

// The same off-and-on round runs twice: first through a double click on the tray icon, sent as the
// tray notification message, then through the shutdown command. The second pass also shows that a
// full round leaves the program able to switch off again.
TEST_F(LiveWallpaper, ShutdownModeLeavesASnapshotAndTheUsersDesktopAndBack)
{
    for (bool byCommand : {false, true}) {
        wchar_t before[128];
        // The screenshot item's text is read before switching off, so the last check can show that
        // a full round gives back the same text. The buffer takes up to 127 characters and the
        // terminator.
        GetMenuStringW(g_app.tray.TrayMenu, IDM_SCREENSHOT, before, 128, MF_BYCOMMAND);
        if (byCommand)
            Command(IDM_SHUTDOWN);
        else
            SendMessageW(g_app.shell.HostWindow, WM_TRAYNOTIFY, 34, WM_LBUTTONDBLCLK);
        // This is an assert rather than an expectation because every check below describes the
        // switched-off state.
        ASSERT_TRUE(SwitchedOff(g_app.mode));
        const std::wstring snapshot = DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp";
        EXPECT_TRUE(GetFileAttributesW(snapshot.c_str()) != INVALID_FILE_ATTRIBUTES);
        // The paths are compared without regard to case, and the path the system holds is printed
        // on failure.
        EXPECT_EQ(0, lstrcmpiW(snapshot.c_str(), SystemWallpaper().c_str())) << Narrow(SystemWallpaper());
        // Switched off, the desktop shows the colour the fixture set for the user, no longer the
        // layer's key colour.
        EXPECT_EQ(UserColour, GetSysColor(COLOR_DESKTOP));
        EXPECT_FALSE(shell_.LayeredAttributes().Layered);
        EXPECT_EQ(ProgramIcon(IDI_SHUTDOWN), g_app.tray.TrayIconData.hIcon);
        EXPECT_TRUE(MenuItemHas(IDM_SCREENSHOT, MF_GRAYED));
        EXPECT_TRUE(MenuItemHas(IDM_SHUTDOWN, MF_CHECKED));
        // The graphics device is released while switched off.
        EXPECT_EQ(nullptr, g_app.graphics.Device);

        if (byCommand)
            Command(IDM_SHUTDOWN);
        else
            SendMessageW(g_app.shell.HostWindow, WM_TRAYNOTIFY, 34, WM_LBUTTONDBLCLK);
        ASSERT_FALSE(SwitchedOff(g_app.mode));
        EXPECT_NE(nullptr, g_app.graphics.Device);
        EXPECT_TRUE(shell_.LayeredAttributes().Layered);
        // Back on, the desktop colour is the layer's key colour again.
        EXPECT_EQ(RGB(0x22, 0x22, 0x22), GetSysColor(COLOR_DESKTOP));
        EXPECT_EQ("", Narrow(SystemWallpaper()));
        EXPECT_EQ(ProgramIcon(IDI_RUNNING), g_app.tray.TrayIconData.hIcon);
        EXPECT_FALSE(MenuItemHas(IDM_SCREENSHOT, MF_GRAYED));
        EXPECT_FALSE(MenuItemHas(IDM_SHUTDOWN, MF_CHECKED));
        wchar_t after[128];
        GetMenuStringW(g_app.tray.TrayMenu, IDM_SCREENSHOT, after, 128, MF_BYCOMMAND);
        EXPECT_EQ(Narrow(before), Narrow(after)) << "the screenshot item keeps its text";
        // Two frames are drawn before the next pass, so the next switch-off starts from a program
        // that has drawn since switching on.
        Frames(2);
    }
}

// A window of another program: the switch-on's change of the wallpaper
// tells every top-level window, and this one answers with a session lock
// in the middle of the switch-on, as a lock can come at any moment.
struct LockDuringSwitchOn {
    // The program's host window, set by the test before the switch-on so the procedure knows where
    // to send the lock.
    static HWND Host;
    // This counts the locks sent, so only one lock goes out even if several settings-change
    // broadcasts arrive during one switch-on.
    static int LocksSent;
    // This is the mode read right after the lock message returns. If it is still SwitchingOn, the
    // lock was held back until the change ended.
    static ProgramMode SeenAfterTheLock;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The lock is sent only while the program is in the middle of switching on, and only for
        // the first settings change seen.
        if (message == WM_SETTINGCHANGE && g_app.mode.Mode == ProgramMode::SwitchingOn && LocksSent == 0) {
            ++LocksSent;
            // SendMessageW does not return until the host window has handled the lock, so the lock
            // is handled inside the switch-on.
            SendMessageW(Host, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
            SeenAfterTheLock = g_app.mode.Mode;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
HWND LockDuringSwitchOn::Host = nullptr;
int LockDuringSwitchOn::LocksSent = 0;
// Starting is only an initial value; the test reads this field after the listener has run.
ProgramMode LockDuringSwitchOn::SeenAfterTheLock = ProgramMode::Starting;

TEST_F(LiveWallpaper, ALockInTheMiddleOfSwitchingOnSwitchesOffOnceThatIsOver)
{
    // The program switches off first, so the later shutdown command is a switch-on.
    Command(IDM_SHUTDOWN);
    ASSERT_TRUE(SwitchedOff(g_app.mode));
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = LockDuringSwitchOn::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SkyvaneLockDuringSwitchOn";
    // A failed registration is not checked here; the window-creation assert below catches it.
    RegisterClassW(&windowClass);
    // A hidden 1x1 popup is enough because, as a top-level window, it receives the wallpaper
    // change broadcast.
    HWND listener = CreateWindowExW(0, windowClass.lpszClassName, L"listener", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, listener);
    LockDuringSwitchOn::Host = g_app.shell.HostWindow;
    // The statics live for the whole process, so the count is reset before this switch-on.
    LockDuringSwitchOn::LocksSent = 0;
    Command(IDM_SHUTDOWN);
    // The listener is destroyed before the asserts, so an early return from a failed assert cannot
    // leave it behind.
    DestroyWindow(listener);
    ASSERT_EQ(1, LockDuringSwitchOn::LocksSent) << "the switch-on tells every window of the wallpaper it clears";
    EXPECT_STREQ("SwitchingOn", ModeName(LockDuringSwitchOn::SeenAfterTheLock))
        << "the lock waits: no change begins inside another";
    EXPECT_TRUE(SwitchedOff(g_app.mode)) << "the lock is not lost: off once the switch-on is over";
    EXPECT_EQ(ProgramIcon(IDI_SHUTDOWN), g_app.tray.TrayIconData.hIcon);
    EXPECT_FALSE(shell_.LayeredAttributes().Layered);
}

// A window that came over the desktop while it was switched off is seen
// by the first frame after switching on, not a cover check's interval later.
TEST_F(LiveWallpaper, TheFirstFrameAfterSwitchingOnLooksForCoveringWindows)
{
    // Two frames run while nothing covers the desktop, so the cover check starts out clear.
    Frames(2);
    Command(IDM_SHUTDOWN);
    ASSERT_TRUE(SwitchedOff(g_app.mode));
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A visible popup the size of the screen is created while the program is switched off.
    HWND cover = CreateWindowExW(0, L"STATIC", L"cover", WS_POPUP | WS_VISIBLE, screen.left, screen.top,
                                 screen.right, screen.bottom, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, cover);
    Command(IDM_SHUTDOWN);
    ASSERT_FALSE(SwitchedOff(g_app.mode));
    // Right after switching on, the covered flag is clear, so no result is carried over from
    // before the switch-off.
    EXPECT_FALSE(g_app.frame.DesktopCovered) << "nothing from before the switch-off counts";
    RunFrame();
    EXPECT_TRUE(g_app.frame.DesktopCovered) << "the first frame after switching on looks";
    DestroyWindow(cover);
    // After the cover is destroyed, the next frame's check runs again.
    RunFrame();
    EXPECT_FALSE(g_app.frame.DesktopCovered) << "and the next check sees the desktop free";
}

TEST_F(LiveWallpaper, SnapshotShowsTheLastFrame)
{
    Command(IDM_SHUTDOWN);
    const std::wstring snapshot = DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp";
    D3DXIMAGE_INFO info;
    // D3DX reads only the file's header; S_OK shows the snapshot is a readable image.
    ASSERT_EQ(S_OK, D3DXGetImageInfoFromFileW(snapshot.c_str(), &info));
    EXPECT_EQ(D3DXIFF_BMP, info.ImageFileFormat);
    EXPECT_EQ(static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)), info.Width);
    // The corner holds the first wallpaper's background, the centre its mesh.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, snapshot.c_str(), IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, bitmap);
    HDC dc = CreateCompatibleDC(nullptr);
    // The previous object is put back before the bitmap is deleted, because GDI does not delete a
    // bitmap that is still selected into a device context.
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The point (5, 5) lies near the corner, away from the mesh drawn in the centre.
    const COLORREF corner = GetPixel(dc, 5, 5);
    const COLORREF centre = GetPixel(dc, static_cast<int>(info.Width / 2), static_cast<int>(info.Height / 2));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_EQ(60, GetGValue(corner));
    EXPECT_EQ(80, GetBValue(corner));
    EXPECT_NE(corner, centre) << "the mesh is in the picture";
}

TEST_F(LiveWallpaper, MessagesThatOnlyLookLikeCommandsOrResumesChangeNothing)
{
    // WM_COMMAND carries the command in the low word. Here the high word is 1, so the whole wParam
    // differs from the plain command.
    SendMessageW(g_app.shell.HostWindow, WM_COMMAND, MAKEWPARAM(IDM_SHUTDOWN, 1), 0);
    EXPECT_FALSE(SwitchedOff(g_app.mode)) << "a nonzero high word matches no command";
    SendMessageW(g_app.shell.HostWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
    EXPECT_TRUE(SwitchedOff(g_app.mode)) << "a lock switches off";
    SendMessageW(g_app.shell.HostWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
    EXPECT_TRUE(SwitchedOff(g_app.mode)) << "an unlock does not switch on";
    // Ending the first-start tour while switched off clears the tour flag and leaves the program
    // off.
    Command(IDM_FIRST_START_DONE);
    EXPECT_FALSE(g_app.settings.FirstStartTour);
    EXPECT_TRUE(SwitchedOff(g_app.mode));
}

TEST_F(LiveWallpaper, FirstStartDoneIsIgnoredOnceTheTourIsOver)
{
    // With the tour already over, the command must do nothing. MoveDuration is set to 8000 so that
    // any change to it would show.
    g_app.settings.FirstStartTour = false;
    g_app.tour.MoveDuration = 8000;
    Command(IDM_FIRST_START_DONE);
    EXPECT_FALSE(SwitchedOff(g_app.mode));
    EXPECT_EQ(8000u, g_app.tour.MoveDuration);
    g_app.settings.FirstStartTour = true;
    // While the tour is on, the command switches off and sets the tour timings and the camera
    // interval checked below.
    Command(IDM_FIRST_START_DONE);
    EXPECT_TRUE(SwitchedOff(g_app.mode));
    EXPECT_EQ(30000u, g_app.tour.MoveDuration);
    EXPECT_EQ(23000u, g_app.tour.CaptionDuration);
    EXPECT_FLOAT_EQ(2.0f, g_app.settings.ChangeCamInterval);
}

TEST_F(LiveWallpaper, DesktopColourChosenWhileSwitchedOffIsKeptThroughResumeAndExit)
{
    Command(IDM_SHUTDOWN);
    ASSERT_EQ(UserColour, GetSysColor(COLOR_DESKTOP));
    const COLORREF chosen = RGB(140, 70, 20);
    // The user picks a new desktop colour while the program is switched off.
    SetDesktopColour(chosen);
    Command(IDM_SHUTDOWN);
    ASSERT_FALSE(SwitchedOff(g_app.mode));
    EXPECT_EQ(RGB(0x22, 0x22, 0x22), GetSysColor(COLOR_DESKTOP)) << "the layer's key colour while it runs";
    Frames(2);
    // Switched off again, the program shows the colour chosen meanwhile, not the one it saw at the
    // first switch-off.
    Command(IDM_SHUTDOWN);
    EXPECT_EQ(chosen, GetSysColor(COLOR_DESKTOP)) << "switched off again: the colour chosen meanwhile";
    Command(IDM_SHUTDOWN);
    // The program is switched on before the exit, so the exit itself must hand back the chosen
    // colour.
    CleanExit();
    EXPECT_EQ(chosen, GetSysColor(COLOR_DESKTOP)) << "and at exit";
}

// Without a frame the snapshot of an earlier run is the wallpaper; without
// that either, the wallpaper set stays rather than naming a missing file.
TEST(Snapshot, WithoutAFrameAnEarlierSnapshotOrElseTheWallpaperSetStays)
{
    const std::wstring snapshot = DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp";
    // The file holds only the two bytes "BM". It is never shown; it only gives the wallpaper
    // setting a path to a file that exists.
    const std::wstring own = MakeScratchFolder(L"snapshot") + L"\\Own.bmp";
    WriteTextFile(own, "BM");
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(own.c_str()), SPIF_UPDATEINIFILE);
    // Any snapshot file is deleted, so the first case has no earlier snapshot to fall back on.
    DeleteFileW(snapshot.c_str());
    // With no device and an empty rectangle, there is no frame to save.
    SaveSnapshotWallpaper(nullptr, {{0, 0, 0, 0}, false});
    EXPECT_EQ(Narrow(own), Narrow(SystemWallpaper())) << "no snapshot file: the wallpaper set stays";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(snapshot.c_str()));

    // A file at the snapshot path stands in for one left by an earlier run.
    WriteTextFile(snapshot, "BM");
    SaveSnapshotWallpaper(nullptr, {{0, 0, 0, 0}, false});
    EXPECT_EQ(0, lstrcmpiW(snapshot.c_str(), SystemWallpaper().c_str())) << "an earlier run's snapshot";
    DeleteFileW(snapshot.c_str());
    // The snapshot file and the wallpaper setting are undone so that later tests start without
    // them.
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
}

}  // namespace
