// The live wallpaper taking the desktop and giving it back, run in this
// process against the stand-in shell, the real tray and a real device.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdlib>

#include "app/mode_changes.h"
#include "app/clean_exit.h"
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
#include "render/graphics_device.h"
#include "render/scene_drawing.h"
#include "resources/program_messages.h"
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
#include "tests/support/test_paths.h"

namespace {

// An empty result means no wallpaper picture is set.
std::wstring SystemWallpaper()
{
    wchar_t path[MAX_PATH] = {};
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    return path;
}

// True when the tray menu item with that command id has the given state bit, such as MF_GRAYED or
// MF_CHECKED.
bool MenuItemHas(UINT id, UINT flag)
{
    return (GetMenuState(g_app.tray.TrayMenu, id, MF_BYCOMMAND) & flag) != 0;
}

// LoadIconW returns the same shared handle each time for one resource, so the result can be
// compared by handle with the icon in the tray data.
HICON ProgramIcon(int id)
{
    return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
}

// The user's own desktop colour before the program starts. Tests check that it comes back whenever
// the program gives the desktop up.
const COLORREF UserColour = RGB(30, 90, 150);

// A running live wallpaper in this process: install folder with five
// wallpapers, settings loaded from an empty registry, host window, tray
// icon and menu, device, scene and the desktop layer over the stand-in.
class LiveWallpaper : public ::testing::Test {
protected:
    // Number of wallpaper folders SetUp creates; it must not exceed the five rows of the colours
    // table.
    virtual int Wallpapers() const { return 5; }
    // The registry is cleared and the shell started before the program comes up. The colour and
    // wallpaper are set so later checks can see what the program changed. The old snapshot is
    // deleted so tests see only a file written now.
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        ASSERT_TRUE(shell_.Start({0, 2}));
        SetDesktopColour(UserColour);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        DeleteFileW((DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp").c_str());

        install_ = MakeScratchFolder(L"live");
        CreateDirectoryW((install_ + L"\\Wallpapers").c_str(), nullptr);
        const float colours[5][3] = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.9f, 0.1f}, {0.1f, 0.1f, 0.9f},
                                     {0.9f, 0.9f, 0.1f}, {0.9f, 0.1f, 0.9f}};
        // Folder Pi gets a one-mesh scene in its own colour and a descriptor with background red
        // 40 + i, green 60 and blue 80. So the wallpaper at position 5 (P4) has red 44.
        for (int i = 0; i < Wallpapers(); ++i) {
            const std::wstring folder = install_ + L"\\Wallpapers\\P" + std::to_wstring(i);
            CreateDirectoryW(folder.c_str(), nullptr);
            WriteTextFile(folder + L"\\Scene.skvw", CubeMeshText({{colours[i][0], colours[i][1], colours[i][2], ""}}));
            WriteTextFile(folder + L"\\wp_data.ini", "[FONCOLOR]\nR=" + std::to_string(40 + i) + "\nG=60\nB=80\n");
        }
        // Done before the program is brought up, so it starts inside the install folder.
        SetCurrentDirectoryW(install_.c_str());

        BringUpProgramInProcess();
        // Bringing the program up reports failures through assertions; a fatal one ends SetUp here
        // instead of checking a half-started program.
        if (HasFatalFailure())
            return;
        // The program must have found the shell's window and listed every folder as a wallpaper.
        ASSERT_EQ(shell_.ProgMan(), g_app.desktop.ProgManWindow);
        ASSERT_EQ(Wallpapers(), g_app.tray.WallpaperCount);
        // Three frames are drawn after entering the layer, so every test starts from a drawn
        // scene.
        EnterDesktopLayer();
        Frames(3);
    }
    // CleanExit runs only if the test did not exit already. Afterwards the shell stops and the
    // colour and registry are reset, so the next test starts the same way.
    void TearDown() override
    {
        if (g_app.shell.HostWindow != nullptr)
            CleanExit();
        shell_.Stop();
        SetDesktopColour(UserColour);
        ClearSkyvaneRegistry();
    }
    // Each frame pumps 5 ms of messages and draws with a fixed 20 ms frame time, so animation does
    // not depend on the real clock. Drawing is skipped while there is no device, as in shutdown
    // mode.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            PumpMessagesFor(5);
            g_app.frame.FrameTime = 20;
            if (g_app.graphics.Device != nullptr)
                DrawFrame();
        }
    }
    // SendMessageW, so the command has been handled when the call returns.
    void Command(WPARAM id)
    {
        SendMessageW(g_app.shell.HostWindow, WM_COMMAND, id, 0);
    }

    StandInShell shell_;
    std::wstring install_;
};

// While running, the shell window is layered with a colour key and alpha. The system desktop
// colour equals that key, and no wallpaper picture is set.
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

TEST_F(LiveWallpaper, ShutdownModeLeavesASnapshotAndTheUsersDesktopAndBack)
{
    // The switch off and back on runs twice, once by tray double-click and once by the menu
    // command, so both routes must give the same results.
    for (bool byCommand : {false, true}) {
        wchar_t before[128];
        GetMenuStringW(g_app.tray.TrayMenu, IDM_SCREENSHOT, before, 128, MF_BYCOMMAND);
        if (byCommand)
            Command(IDM_SHUTDOWN);
        else
            SendMessageW(g_app.shell.HostWindow, WM_TRAYNOTIFY, 34, WM_LBUTTONDBLCLK);
        ASSERT_TRUE(g_app.desktop.ShutdownMode);
        // Shutdown mode writes a bitmap snapshot and makes it the system wallpaper. It also gives
        // back the user's colour, drops the layer, changes the icon, greys out the screenshot item
        // and releases the device.
        const std::wstring snapshot = DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp";
        EXPECT_TRUE(GetFileAttributesW(snapshot.c_str()) != INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(0, lstrcmpiW(snapshot.c_str(), SystemWallpaper().c_str())) << Narrow(SystemWallpaper());
        EXPECT_EQ(UserColour, GetSysColor(COLOR_DESKTOP));
        EXPECT_FALSE(shell_.LayeredAttributes().Layered);
        EXPECT_EQ(ProgramIcon(IDI_SHUTDOWN), g_app.tray.TrayIconData.hIcon);
        EXPECT_TRUE(MenuItemHas(IDM_SCREENSHOT, MF_GRAYED));
        EXPECT_TRUE(MenuItemHas(IDM_SHUTDOWN, MF_CHECKED));
        EXPECT_EQ(nullptr, g_app.graphics.Device);

        if (byCommand)
            Command(IDM_SHUTDOWN);
        else
            SendMessageW(g_app.shell.HostWindow, WM_TRAYNOTIFY, 34, WM_LBUTTONDBLCLK);
        // Resuming reverses each of those and leaves the screenshot item's text as it was.
        ASSERT_FALSE(g_app.desktop.ShutdownMode);
        EXPECT_NE(nullptr, g_app.graphics.Device);
        EXPECT_TRUE(shell_.LayeredAttributes().Layered);
        EXPECT_EQ(RGB(0x22, 0x22, 0x22), GetSysColor(COLOR_DESKTOP));
        EXPECT_EQ("", Narrow(SystemWallpaper()));
        EXPECT_EQ(ProgramIcon(IDI_RUNNING), g_app.tray.TrayIconData.hIcon);
        EXPECT_FALSE(MenuItemHas(IDM_SCREENSHOT, MF_GRAYED));
        EXPECT_FALSE(MenuItemHas(IDM_SHUTDOWN, MF_CHECKED));
        wchar_t after[128];
        GetMenuStringW(g_app.tray.TrayMenu, IDM_SCREENSHOT, after, 128, MF_BYCOMMAND);
        EXPECT_EQ(Narrow(before), Narrow(after)) << "the screenshot item keeps its text";
        EXPECT_EQ(42u, g_app.frame.CoverCheckCount)
            << "set to 41 and counted once: the next real check comes nine frames later";
        // Two frames between rounds, so the second round also starts from a drawn scene.
        Frames(2);
    }
}

// The snapshot is the last drawn frame at screen width. Only green 60 and blue 80 are checked in
// the corner, which come from the first wallpaper's descriptor.
TEST_F(LiveWallpaper, SnapshotShowsTheLastFrame)
{
    Command(IDM_SHUTDOWN);
    const std::wstring snapshot = DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp";
    D3DXIMAGE_INFO info;
    ASSERT_EQ(S_OK, D3DXGetImageInfoFromFileW(snapshot.c_str(), &info));
    EXPECT_EQ(D3DXIFF_BMP, info.ImageFileFormat);
    EXPECT_EQ(static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)), info.Width);
    // The corner holds the first wallpaper's background, the centre its mesh.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, snapshot.c_str(), IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, bitmap);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF corner = GetPixel(dc, 5, 5);
    const COLORREF centre = GetPixel(dc, static_cast<int>(info.Width / 2), static_cast<int>(info.Height / 2));
    // The bitmap is deselected before the DC and bitmap are deleted, since GDI does not delete a
    // bitmap that is still selected into a DC.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_EQ(60, GetGValue(corner));
    EXPECT_EQ(80, GetBValue(corner));
    EXPECT_NE(corner, centre) << "the mesh is in the picture";
}

// Exit while running undoes the takeover and saves the settings. FontColor holds the same signed
// text IntegerText writes for 0xFF008080.
TEST_F(LiveWallpaper, ExitWhileRunningGivesTheDesktopBack)
{
    CleanExit();
    EXPECT_EQ(UserColour, GetSysColor(COLOR_DESKTOP));
    EXPECT_FALSE(shell_.LayeredAttributes().Layered);
    EXPECT_EQ(0, lstrcmpiW((DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp").c_str(), SystemWallpaper().c_str()));
    EXPECT_EQ(nullptr, g_app.graphics.Device);
    EXPECT_EQ("-16744320", Narrow(RegistryText(OptionsKey, L"FontColor")));
    // NIM_MODIFY fails for an icon the shell no longer has, which is how its removal is seen.
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &g_app.tray.TrayIconData)) << "the tray icon is gone";
}

// In shutdown mode the desktop is the user's again. A colour and an empty wallpaper set afterwards
// survive the exit, which only writes the settings.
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

// SPIF_SENDCHANGE broadcasts the setting change. Pumping 200 ms lets the host window receive it,
// start fading out the new picture and set the desktop back to no wallpaper and the key colour.
// After 120 frames of 20 ms the fade is over and the wallpaper is still empty.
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

// A colour chosen while running is remembered as the user's. The setting change puts the key
// colour back, and shutdown then gives back the chosen colour, not the one from the start.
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

// A work-area change is neither wallpaper nor colour, so no fade starts and the deleted
// TileWallpaper value is not written again.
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
    // Removing the icon by hand gives the same state as a shell that lost its icons.
    Shell_NotifyIconW(NIM_DELETE, &g_app.tray.TrayIconData);  // the shell lost its icons
    ASSERT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &g_app.tray.TrayIconData));
    // The shell broadcasts the registered TaskbarCreated message when the taskbar restarts;
    // handling it adds the icon again.
    SendMessageW(g_app.shell.HostWindow, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &g_app.tray.TrayIconData));
}

// The high word of the command wParam must be zero for a menu command. A session lock switches off
// but an unlock does not switch on. The first-start-done command ends the tour without resuming.
TEST_F(LiveWallpaper, MessagesThatOnlyLookLikeCommandsOrResumesChangeNothing)
{
    SendMessageW(g_app.shell.HostWindow, WM_COMMAND, MAKEWPARAM(IDM_SHUTDOWN, 1), 0);
    EXPECT_FALSE(g_app.desktop.ShutdownMode) << "a nonzero high word matches no command";
    SendMessageW(g_app.shell.HostWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
    EXPECT_TRUE(g_app.desktop.ShutdownMode) << "a lock switches off";
    SendMessageW(g_app.shell.HostWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
    EXPECT_TRUE(g_app.desktop.ShutdownMode) << "an unlock does not switch on";
    Command(IDM_FIRST_START_DONE);
    EXPECT_FALSE(g_app.settings.FirstStartTour);
    EXPECT_TRUE(g_app.desktop.ShutdownMode);
}

// With the tour already over, the command changes nothing. With the tour on, it switches off, sets
// the tour timings and sets a camera interval of 2.
TEST_F(LiveWallpaper, FirstStartDoneIsIgnoredOnceTheTourIsOver)
{
    g_app.settings.FirstStartTour = false;
    g_app.tour.MoveDuration = 8000;
    Command(IDM_FIRST_START_DONE);
    EXPECT_FALSE(g_app.desktop.ShutdownMode);
    EXPECT_EQ(8000u, g_app.tour.MoveDuration);
    g_app.settings.FirstStartTour = true;
    Command(IDM_FIRST_START_DONE);
    EXPECT_TRUE(g_app.desktop.ShutdownMode);
    EXPECT_EQ(30000u, g_app.tour.MoveDuration);
    EXPECT_EQ(23000u, g_app.tour.CaptionDuration);
    EXPECT_FLOAT_EQ(2.0f, g_app.settings.ChangeCamInterval);
}

// Reads the path stored as item data on the tray menu item for a 1-based position. An item without
// data gives empty text, and the path is copied into the returned string.
std::wstring WallpaperAt(int position)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_DATA;
    GetMenuItemInfoW(g_app.tray.TrayMenu, static_cast<UINT>(IDM_WALLPAPER_FIRST - 1 + position), FALSE, &item);
    return item.dwItemData != 0 ? reinterpret_cast<const wchar_t*>(item.dwItemData) : L"";
}

// Picking the wallpaper already shown reloads nothing. Picking another loads it and stores its
// 1-based position in LastWpIn. In shutdown mode any pick resumes, even of the current wallpaper.
TEST_F(LiveWallpaper, MenuPicksLoadInPlaceOrResume)
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    Command(IDM_WALLPAPER_FIRST);  // the one already shown
    EXPECT_EQ(device, g_app.graphics.Device) << "nothing is reloaded";
    EXPECT_EQ(1, g_app.settings.LastWpIn);

    Command(IDM_WALLPAPER_FIRST + 2);
    EXPECT_EQ(Narrow(WallpaperAt(3)), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_EQ(3, g_app.settings.LastWpIn);
    EXPECT_NE(nullptr, g_app.graphics.Device);

    Command(IDM_SHUTDOWN);
    Command(IDM_WALLPAPER_FIRST + 2);  // the current one, in shutdown mode
    EXPECT_FALSE(g_app.desktop.ShutdownMode) << "any pick in shutdown mode resumes";
    EXPECT_EQ(Narrow(WallpaperAt(3)), Narrow(g_app.CurrentWallpaperPath));

    Command(IDM_SHUTDOWN);
    Command(IDM_WALLPAPER_FIRST + 4);
    EXPECT_FALSE(g_app.desktop.ShutdownMode);
    EXPECT_EQ(Narrow(WallpaperAt(5)), Narrow(g_app.CurrentWallpaperPath));
    // Position 5 is folder P4, whose descriptor red is 40 + 4.
    EXPECT_EQ(44, g_app.descriptor.BackgroundRed) << "its descriptor is read";
}

// Each case first shows wallpaper 2, then sets the clock so the change is due only on the second
// call. 180000 ms after 1000 is exactly the three-minute interval and not yet due; 180001 is due.
// With LastWpIn -1 there is no item 0, so nothing loads, one modal notice is shown and LastWpIn
// becomes 0.
TEST_F(LiveWallpaper, AutomaticChangeFollowsTheMenuOrder)
{
    const struct {
        int LastWpIn;
        int Loaded;  // position now shown, 0: nothing new
        int After;
        bool Notice;
    } cases[] = {{5, 1, 1, false}, {0, 1, 1, false}, {-1, 0, 0, true}, {-2, 1, 1, false}, {2, 3, 3, false}};
    for (const auto& c : cases) {
        // Records the message boxes this process shows during the case.
        MessageBoxWatcher boxes(GetCurrentProcessId());
        Command(IDM_WALLPAPER_FIRST + 1);  // show wallpaper 2
        g_app.settings.AutoChangeW = 3;
        g_app.settings.LastWpIn = c.LastWpIn;
        g_app.switching.LastAutoChange = 1000;
        g_app.frame.FrameClock = 1000 + 180000;
        AutoChangeWallpaper();
        EXPECT_EQ(Narrow(WallpaperAt(2)), Narrow(g_app.CurrentWallpaperPath)) << "not yet due";
        g_app.frame.FrameClock = 1000 + 180001;
        AutoChangeWallpaper();
        const int shown = c.Loaded != 0 ? c.Loaded : 2;
        EXPECT_EQ(Narrow(WallpaperAt(shown)), Narrow(g_app.CurrentWallpaperPath)) << "LastWpIn " << c.LastWpIn;
        EXPECT_EQ(c.After, g_app.settings.LastWpIn) << "LastWpIn " << c.LastWpIn;
        // LastAutoChange moves to 1000 + 180000, one interval past its old value, not to the
        // clock's 181001.
        EXPECT_EQ(1000u + 180000u, g_app.switching.LastAutoChange);
        // The notice is modal: shown and answered before the change returned.
        EXPECT_EQ(c.Notice ? 1u : 0u, boxes.Seen().size()) << "LastWpIn " << c.LastWpIn;
    }
}

// The program's device, as another program taking the display leaves it:
// Present finds it lost, and TestCooperativeLevel says so until the display
// is free again.
class LosingDevice : public ForwardingDevice {
public:
    // Wraps the real device. Setting *gone_ on destruction lets the test see when the program lets
    // go of it.
    LosingDevice(IDirect3DDevice9* real, bool* gone) : ForwardingDevice(real), gone_(gone) {}
    ~LosingDevice() override { *gone_ = true; }
    // Every Present is counted and reports the device lost.
    HRESULT STDMETHODCALLTYPE Present(const RECT*, const RECT*, HWND, const RGNDATA*) override
    {
        ++presents;
        return D3DERR_DEVICELOST;
    }
    // Reports lost until displayFree is set, then reports that the device is ready to be reset.
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override
    {
        ++tests;
        return displayFree ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST;
    }
    int presents = 0;
    int tests = 0;
    bool displayFree = false;

private:
    bool* gone_;
};

// The wrapper replaces the device after the start's fade. The first Present marks it lost, and for
// 2.5 s more frames draw nothing. TestCooperativeLevel is asked once at the start and then at most
// once per second. Once the display is free, the program must drop the wrapper and make a new
// device within 5 s.
TEST_F(LiveWallpaper, LostDeviceIsAskedOnceASecondAndReplacedWhenTheDisplayIsFree)
{
    Frames(120);  // past the start's fade
    bool gone = false;
    // Not deleted here: the program's release of the device destroys the wrapper and sets gone.
    LosingDevice* lost = new LosingDevice(g_app.graphics.Device, &gone);
    g_app.graphics.Device = lost;

    const DWORD start = GetTickCount();
    RunFrame();
    EXPECT_TRUE(g_app.graphics.DeviceLost) << "Present reported it";
    EXPECT_EQ(1, lost->presents);
    while (GetTickCount() - start < 2500) {
        PumpMessagesFor(5);
        RunFrame();
    }
    // Whole seconds elapsed, rounded down.
    const DWORD seconds = (GetTickCount() - start) / 1000;
    EXPECT_GE(lost->tests, 1) << "asked at once";
    EXPECT_LE(static_cast<DWORD>(lost->tests), seconds + 1) << "and at most once a second after that";
    EXPECT_EQ(1, lost->presents) << "a lost device draws nothing";
    EXPECT_EQ(lost, g_app.graphics.Device) << "no new device while the display is taken";

    lost->displayFree = true;
    const bool replaced = WaitFor(
        [&] {
            PumpMessagesFor(5);
            RunFrame();
            return gone;
        },
        5000);
    ASSERT_TRUE(replaced) << "a new device once the display is free";
    ASSERT_NE(nullptr, g_app.graphics.Device);
    EXPECT_FALSE(g_app.graphics.DeviceLost);
    Frames(1);
    const DWORD corner = Frame(g_app.graphics.Device).Corner();
    EXPECT_EQ(0x283C50u, corner) << "frames of the same wallpaper (its background 40, 60, 80) again";
}

// With the device released there is no frame to save. No file is written, and the tray data gets
// no balloon title and no NIF_INFO flag.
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
    // Both folders are removed first, so the first screenshot has to create them.
    const std::wstring folder = DocumentsFolder() + L"\\Skyvane\\Screenshots\\";
    for (int n = 1; n <= 4; ++n)
        DeleteFileW((folder + L"Screen_" + std::to_wstring(n) + L".jpg").c_str());
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW((DocumentsFolder() + L"\\Skyvane").c_str());
    Frames(120);  // past the start's fade
    Command(IDM_SCREENSHOT);
    EXPECT_TRUE(GetFileAttributesW((folder + L"Screen_1.jpg").c_str()) != INVALID_FILE_ATTRIBUTES)
        << "the first screenshot makes both folders";
    EXPECT_EQ("Saved as: Screen_1.jpg", Narrow(g_app.tray.TrayIconData.szInfoTitle));
    EXPECT_EQ(Narrow(folder), Narrow(g_app.tray.TrayIconData.szInfo));
    // After the balloon is shown, the flags are back to message, icon and tip only.
    EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), g_app.tray.TrayIconData.uFlags);

    // A copy as Screen_3 leaves 2 as the lowest free number.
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
    // A scratch X8R8G8B8 surface lets the JPEG be decoded and read on the CPU. Each pixel is a
    // DWORD with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    ASSERT_EQ(S_OK, g_app.graphics.Device->CreateOffscreenPlainSurface(info.Width, info.Height, D3DFMT_X8R8G8B8,
                                                                      D3DPOOL_SCRATCH, &picture, nullptr));
    ASSERT_EQ(S_OK, D3DXLoadSurfaceFromFileW(picture, nullptr, nullptr, (folder + L"Screen_2.jpg").c_str(), nullptr,
                                             D3DX_FILTER_NONE, 0, nullptr));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(S_OK, picture->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    auto pixel = [&](UINT x, UINT y) {
        // Rows are locked.Pitch bytes apart, which can be more than width × 4.
        return *reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch + x * 4);
    };
    const DWORD corner = pixel(8, 8);
    const DWORD centre = pixel(info.Width / 2, info.Height / 2);
    picture->UnlockRect();
    picture->Release();
    EXPECT_NEAR(40, static_cast<int>((corner >> 16) & 0xFF), 6) << std::hex << corner;
    EXPECT_NEAR(60, static_cast<int>((corner >> 8) & 0xFF), 6) << std::hex << corner;
    EXPECT_NEAR(80, static_cast<int>(corner & 0xFF), 6) << std::hex << corner;
    // Sum of the per-channel differences between centre and corner. Over 100 means the centre
    // shows the cube, not the background.
    const int difference = std::abs(static_cast<int>((centre >> 16) & 0xFF) - static_cast<int>((corner >> 16) & 0xFF)) +
                           std::abs(static_cast<int>((centre >> 8) & 0xFF) - static_cast<int>((corner >> 8) & 0xFF)) +
                           std::abs(static_cast<int>(centre & 0xFF) - static_cast<int>(corner & 0xFF));
    EXPECT_GT(difference, 100) << std::hex << corner << " " << centre;
}

// From shutdown mode, a screen saver message shows the host window full screen with a device but
// no desktop layer. A pick is loaded in place without resuming. Escape ends the screen saver and
// returns to shutdown mode with no device and a hidden window.
TEST_F(LiveWallpaper, PickDuringScreenSaverFromShutdownLoadsFullScreenAndReturnsToShutdown)
{
    Command(IDM_SHUTDOWN);
    ASSERT_TRUE(g_app.desktop.ShutdownMode);
    SendMessageW(g_app.shell.HostWindow, WM_SCREENSAVER, 0, 0);
    ASSERT_TRUE(g_app.shell.ScreenSaverMode);
    EXPECT_TRUE(IsWindowVisible(g_app.shell.HostWindow));
    EXPECT_NE(nullptr, g_app.graphics.Device) << "the scene is shown full screen";
    Frames(2);

    Command(IDM_WALLPAPER_FIRST + 3);
    EXPECT_TRUE(g_app.desktop.ShutdownMode) << "loaded in place, not resumed";
    EXPECT_TRUE(g_app.shell.ScreenSaverMode);
    EXPECT_EQ(Narrow(WallpaperAt(4)), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_NE(nullptr, g_app.graphics.Device);
    EXPECT_FALSE(shell_.LayeredAttributes().Layered);
    Frames(2);

    SendMessageW(g_app.shell.HostWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(g_app.shell.ScreenSaverMode);
    EXPECT_TRUE(g_app.desktop.ShutdownMode) << "back to shutdown mode";
    EXPECT_EQ(nullptr, g_app.graphics.Device);
    EXPECT_FALSE(IsWindowVisible(g_app.shell.HostWindow));
    EXPECT_FALSE(shell_.LayeredAttributes().Layered);
}

// Same setup, with a single wallpaper folder.
class OneWallpaper : public LiveWallpaper {
protected:
    int Wallpapers() const override { return 1; }
};

// With one wallpaper, the due change wraps back to position 1, which is already shown. The device
// is kept and only LastAutoChange moves on, and a second round shows the same result.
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

// While ReloadInProgress is set, a desktop switch leaves the device alone. Once it is clear, a
// switch reloads, leaving a device in place and the flag clear.
TEST_F(LiveWallpaper, SecondDesktopSwitchDuringAReloadStartsNoOtherReload)
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    g_app.switching.ReloadInProgress = true;
    DesktopSwitchHook(nullptr, EVENT_SYSTEM_DESKTOPSWITCH, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(device, g_app.graphics.Device);
    g_app.switching.ReloadInProgress = false;
    DesktopSwitchHook(nullptr, EVENT_SYSTEM_DESKTOPSWITCH, nullptr, 0, 0, 0, 0);
    EXPECT_NE(nullptr, g_app.graphics.Device);
    EXPECT_FALSE(g_app.switching.ReloadInProgress);
}

}  // namespace
