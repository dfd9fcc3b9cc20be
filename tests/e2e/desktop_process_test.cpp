// The real program over the stand-in shell, seen from outside.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <tlhelp32.h>
#include <wtsapi32.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "resources/program_messages.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

const COLORREF UserColour = RGB(30, 90, 150);
const COLORREF KeyColour = RGB(0x22, 0x22, 0x22);
const wchar_t SlideshowKey[] = L"Control Panel\\Personalization\\Desktop Slideshow";

// The user's own wallpaper, where a test gives the user one: a picture in a
// yellow that no scene here shows, so it can be told apart on the screen.
bool ShowsUsersPicture(DWORD pixel)
{
    const DWORD red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    return red > 180 && green > 140 && blue < 80;
}

// The middle of the screen, where the classic layer's frames show through
// the stand-in's keyed background, away from its icons at the left.
std::vector<DWORD> LookAtTheScreen()
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const RECT middle = {width / 4, height / 4, width * 3 / 4, height * 3 / 4};
    HDC screen = GetDC(nullptr);
    const std::vector<DWORD> pixels = ReadPixels(screen, middle);
    ReleaseDC(nullptr, screen);
    return pixels;
}

double ShareOfUsersPicture(const std::vector<DWORD>& look)
{
    size_t count = 0;
    for (DWORD pixel : look)
        count += ShowsUsersPicture(pixel) ? 1 : 0;
    return look.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(look.size());
}

// The cube scene's background, 210, 210, 210.
double ShareOfSceneBackground(const std::vector<DWORD>& look)
{
    const auto background =
        std::count_if(look.begin(), look.end(), [](DWORD pixel) { return (pixel & 0xFFFFFF) == 0xD2D2D2; });
    return look.empty() ? 0.0 : static_cast<double>(background) / static_cast<double>(look.size());
}

class ProgramOverShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        DeleteRegistryValue(L"Control Panel\\Desktop", L"TileWallpaper");
        ASSERT_TRUE(shell_.Start());
        SetDesktopColour(UserColour);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        DeleteFileW(SnapshotPath().c_str());
        folder_ = MakeInstallFolder(L"over-shell", {{L"cube.skvw", L"Cube\\Cube.skvw"}});
    }
    void TearDown() override
    {
        program_.Kill();
        shell_.Stop();
        SetDesktopColour(UserColour);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        ClearSkyvaneRegistry();
    }
    // Gives the user a picture of their own as the wallpaper; its path.
    std::wstring GiveTheUserAPicture()
    {
        const std::wstring picture = MakeScratchFolder(L"users-picture") + L"\\Holiday.bmp";
        WriteSolidBmp(picture, 64, 36, 250, 200, 0);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(picture.c_str()), SPIF_UPDATEINIFILE);
        EXPECT_EQ(0, lstrcmpiW(picture.c_str(), CurrentDesktop().Wallpaper.c_str())) << "the user's picture is set";
        return picture;
    }
    HWND StartProgram()
    {
        if (!program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""))
            return nullptr;
        boxes_.WatchProcess(program_.Id());
        return program_.WaitUntilDesktopTaken(20000);
    }

    StandInShell shell_;
    SkyvaneProcess program_;
    MessageBoxWatcher boxes_{static_cast<DWORD>(-1)};
    std::wstring folder_;
};

TEST_F(ProgramOverShell, NormalStartTakesTheDesktopAndExitGivesItBack)
{
    SetRegistryText(SlideshowKey, L"Interval", L"");  // the key exists on Windows
    ASSERT_NE(nullptr, StartProgram());
    const LayeredState layer = shell_.LayeredAttributes();
    EXPECT_TRUE(layer.Layered);
    EXPECT_EQ(KeyColour, layer.Key);
    EXPECT_EQ(220, layer.Alpha);
    EXPECT_EQ(static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA), layer.Flags);
    EXPECT_EQ(KeyColour, CurrentDesktop().Colour);
    EXPECT_EQ("", Narrow(CurrentDesktop().Wallpaper));
    EXPECT_EQ("0", Narrow(RegistryText(L"Control Panel\\Desktop", L"TileWallpaper")));
    EXPECT_EQ("2", Narrow(RegistryText(L"Control Panel\\Desktop", L"WallpaperStyle")));
    DWORD interval = 0, size = sizeof(interval), type = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, SlideshowKey, L"Interval", RRF_RT_ANY, &type, &interval,
                                          &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(86400000u, interval);

    EXPECT_EQ(0u, program_.ExitThroughMenu(15000));
    EXPECT_EQ(UserColour, CurrentDesktop().Colour);
    EXPECT_FALSE(shell_.LayeredAttributes().Layered);
    const std::wstring wallpaper = CurrentDesktop().Wallpaper;
    EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), wallpaper.c_str())) << Narrow(wallpaper);
    EXPECT_EQ("-16744320", Narrow(RegistryText(OptionsKey, L"FontColor")));
    EXPECT_TRUE(boxes_.Seen().empty());
}

// Windows sends these to every top-level window and waits for the answer.
DWORD_PTR SendPowerNotice(HWND host, WPARAM event)
{
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(host, WM_POWERBROADCAST, event, 0, SMTO_NORMAL, 15000, &answer) == 0)
        return 0;
    return answer;
}

TEST_F(ProgramOverShell, SleepSwitchesOffAndWakingSwitchesBackOnOtherPowerNoticesDoNeither)
{
    HWND host = StartProgram();
    ASSERT_NE(nullptr, host);
    const struct {
        const char* Name;
        WPARAM Event;
    } others[] = {
        {"charger plugged in or out", PBT_APMPOWERSTATUSCHANGE},
        {"woke without a sleep before", PBT_APMRESUMEAUTOMATIC},
        {"a power setting changed", PBT_POWERSETTINGCHANGE},
    };
    for (const auto& other : others) {
        EXPECT_EQ(static_cast<DWORD_PTR>(TRUE), SendPowerNotice(host, other.Event)) << other.Name;
        EXPECT_TRUE(program_.Running()) << other.Name;
        EXPECT_TRUE(shell_.LayeredAttributes().Layered) << other.Name << ": the wallpaper stays";
    }
    // A notice that comes in while a frame runs is carried out as the frame
    // ends, after the answer: each state is awaited, then looked at whole.
    const auto off = [&] {
        const DesktopNow desktop = CurrentDesktop();
        return !shell_.LayeredAttributes().Layered && desktop.Colour == UserColour &&
               lstrcmpiW(SnapshotPath().c_str(), desktop.Wallpaper.c_str()) == 0;
    };
    const auto on = [&] {
        const DesktopNow desktop = CurrentDesktop();
        return shell_.LayeredAttributes().Layered && desktop.Colour == KeyColour && desktop.Wallpaper.empty();
    };
    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(static_cast<DWORD_PTR>(TRUE), SendPowerNotice(host, PBT_APMSUSPEND)) << round;
        ASSERT_TRUE(program_.Running()) << round << ": a sleep ends nothing";
        WaitFor(off, 10000);
        EXPECT_EQ(UserColour, CurrentDesktop().Colour) << round;
        EXPECT_FALSE(shell_.LayeredAttributes().Layered) << round;
        const std::wstring wallpaper = CurrentDesktop().Wallpaper;
        EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), wallpaper.c_str())) << round << ": " << Narrow(wallpaper);
        // Windows sends both when the user woke the machine.
        EXPECT_EQ(static_cast<DWORD_PTR>(TRUE), SendPowerNotice(host, PBT_APMRESUMEAUTOMATIC)) << round;
        EXPECT_EQ(static_cast<DWORD_PTR>(TRUE), SendPowerNotice(host, PBT_APMRESUMESUSPEND)) << round;
        WaitFor(on, 10000);
        EXPECT_TRUE(shell_.LayeredAttributes().Layered) << round << ": on again after waking";
        EXPECT_EQ(KeyColour, CurrentDesktop().Colour) << round;
        EXPECT_EQ("", Narrow(CurrentDesktop().Wallpaper)) << round;
    }
    // Locked before the sleep: it stays off after waking, as after any lock.
    // Switched off, it runs no frames: the notices after are carried out
    // before they are answered.
    SendMessageW(host, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
    ASSERT_TRUE(WaitFor(off, 10000)) << "locked";
    EXPECT_EQ(static_cast<DWORD_PTR>(TRUE), SendPowerNotice(host, PBT_APMSUSPEND));
    EXPECT_EQ(static_cast<DWORD_PTR>(TRUE), SendPowerNotice(host, PBT_APMRESUMEAUTOMATIC));
    EXPECT_FALSE(shell_.LayeredAttributes().Layered) << "off before the sleep, off after it";
    EXPECT_TRUE(program_.Running());
}

// Plays the screen saver's hidden window, counting the notices it gets.
class ScreenSaverWindow {
public:
    ScreenSaverWindow()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = ScreenSaverWindowClass;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, ScreenSaverWindowClass, ScreenSaverWindowTitle, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        notices_ = 0;
    }
    ~ScreenSaverWindow()
    {
        DestroyWindow(window_);
        UnregisterClassW(ScreenSaverWindowClass, GetModuleHandleW(nullptr));
    }
    static int Notices() { return notices_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_SCREENSAVER) {
            ++notices_;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static int notices_;
    HWND window_;
};
int ScreenSaverWindow::notices_ = 0;

TEST_F(ProgramOverShell, ScreenSaverModeEndsOnRealMovementOrAKey)
{
    HWND host = StartProgram();
    ASSERT_NE(nullptr, host);
    ScreenSaverWindow saver;
    for (int round = 0; round < 4; ++round) {
        // Wine may put a moved cursor back where X last saw it; wait until
        // it stays.
        ASSERT_TRUE(MoveCursorTo({400, 300}, 3000));
        // Sent, so it returns once the scene is up full screen.
        SendMessageW(host, WM_SCREENSAVER, 0, 0);
        ASSERT_TRUE(IsWindowVisible(host)) << "round " << round;
        EXPECT_TRUE(GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_TOPMOST);

        // Sent, so the program has judged the new cursor position when it
        // returns.
        auto moveBy = [&](int dx, int dy) {
            ASSERT_TRUE(MoveCursorTo({400 + dx, 300 + dy}, 3000));
            SendMessageW(host, WM_MOUSEMOVE, 0, 0);
        };
        moveBy(3, -3);
        // The pointer's own move reaches the window later, through X; give
        // it a moment to arrive, as it must not end the mode either.
        PumpMessagesFor(100);
        EXPECT_TRUE(IsWindowVisible(host)) << "a 3-pixel jitter keeps it";
        if (round == 0)
            moveBy(4, 0);
        else if (round == 1)
            moveBy(0, -4);
        else if (round == 2)
            SendMessageW(host, WM_KEYDOWN, VK_SPACE, 0);
        else
            SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        // An earlier move of the pointer may have begun the ending, which
        // the message above then only waited on in part.
        PumpMessagesUntil(
            [&] {
                return !IsWindowVisible(host) && ScreenSaverWindow::Notices() > round &&
                       shell_.LayeredAttributes().Layered;
            },
            10000);
        EXPECT_FALSE(IsWindowVisible(host)) << "round " << round << " ends it";
        EXPECT_EQ(round + 1, ScreenSaverWindow::Notices()) << "the screen saver is told to quit";
        EXPECT_TRUE(program_.Running());
        EXPECT_TRUE(shell_.LayeredAttributes().Layered) << "back in the desktop layer";
    }
}

// Taken over: "ProgMan" layered with the key colour, the desktop in it.
bool DesktopTaken(const StandInShell& shell)
{
    const LayeredState layer = shell.LayeredAttributes();
    return layer.Layered && layer.Key == KeyColour;
}

// The tray icon and the device let sent messages in before a wallpaper is
// chosen: the screen saver's request is taken up once start-up is over.
TEST_F(ProgramOverShell, ScreenSaverRequestDuringStartUpWaitsForItsEnd)
{
    ASSERT_TRUE(program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""));
    boxes_.WatchProcess(program_.Id());
    HWND host = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (host = FindWindowW(HostWindowClass, HostWindowTitle)) != nullptr; }, 20000, 1));
    DWORD_PTR answer = 0;
    ASSERT_NE(0, SendMessageTimeoutW(host, WM_SCREENSAVER, 0, 0, SMTO_NORMAL, 30000, &answer));
    // Start-up ends by taking the desktop: not yet taken once the request
    // has been answered, it came while start-up was running.
    ASSERT_FALSE(shell_.LayeredAttributes().Layered) << "start-up was already over when the request came";
    EXPECT_FALSE(IsWindowVisible(host)) << "taken up at once, in the middle of start-up";
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(host) && (GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_TOPMOST); },
                        20000))
        << "full screen over everything once started";
    EXPECT_TRUE(DesktopTaken(shell_)) << "with start-up run to its end";
    EXPECT_TRUE(program_.Answers(10000));
    EXPECT_TRUE(program_.Running());
    for (const SeenMessageBox& box : boxes_.Seen())
        ADD_FAILURE() << "a box \"" << Narrow(box.Caption) << "\": " << Narrow(box.Text);
}

TEST_F(ProgramOverShell, StartSwitchedOffKeepsTheUsersColourThroughResumeShutdownAndExit)
{
    HWND host = StartSwitchedOff(program_, boxes_, folder_);
    ASSERT_NE(nullptr, host);
    EXPECT_FALSE(shell_.LayeredAttributes().Layered) << "a start switched off leaves the desktop alone";
    EXPECT_EQ(UserColour, CurrentDesktop().Colour);

    // On, off and on again: the colour given back is the one the user had
    // when the program started, though the layer was never entered then.
    for (int round = 0; round < 2; ++round) {
        PostMessageW(host, WM_COMMAND, IDM_SHUTDOWN, 0);
        ASSERT_TRUE(WaitFor([&] { return DesktopTaken(shell_); }, 15000)) << "round " << round << ": not resumed";
        ASSERT_TRUE(WaitFor([&] { return CurrentDesktop().Colour == KeyColour; }, 15000)) << "round " << round;
        if (round == 1)
            break;
        PostMessageW(host, WM_COMMAND, IDM_SHUTDOWN, 0);
        ASSERT_TRUE(WaitFor([&] { return !shell_.LayeredAttributes().Layered; }, 15000)) << "not switched off";
        EXPECT_EQ(UserColour, CurrentDesktop().Colour) << "switched off after a start switched off";
    }

    // Exit after the resume runs the whole undo list.
    EXPECT_EQ(0u, program_.ExitThroughMenu(15000));
    EXPECT_EQ(UserColour, CurrentDesktop().Colour) << "the user's colour is back";
    EXPECT_FALSE(shell_.LayeredAttributes().Layered) << "ProgMan is plain again";
    const std::wstring wallpaper = CurrentDesktop().Wallpaper;
    EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), wallpaper.c_str())) << Narrow(wallpaper);
    EXPECT_TRUE(boxes_.Seen().empty());
}

std::wstring LocalAppDataFolder()
{
    wchar_t local[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local);
    return local;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// The guard: the program's own child, started with "-guard".
DWORD GuardOf(DWORD programId)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    DWORD guard = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && guard == 0; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == programId && lstrcmpiW(entry.szExeFile, L"Skyvane.exe") == 0)
            guard = entry.th32ProcessID;
    CloseHandle(snapshot);
    return guard;
}

bool DesktopGivenBack(const StandInShell& shell)
{
    return !shell.LayeredAttributes().Layered && CurrentDesktop().Colour == UserColour;
}

TEST_F(ProgramOverShell, KilledWhileHoldingTheDesktopTheGuardGivesItBack)
{
    SetRegistryText(L"Control Panel\\Desktop", L"WallpaperStyle", L"6");
    const std::wstring picture = GiveTheUserAPicture();
    ASSERT_NE(nullptr, StartProgram());
    ASSERT_TRUE(WaitFor([&] { return GuardOf(program_.Id()) != 0; }, 10000)) << "a guard runs beside the program";
    ASSERT_EQ("", Narrow(CurrentDesktop().Wallpaper)) << "the layer took the user's picture away";
    ASSERT_TRUE(shell_.LayeredAttributes().Layered);
    ASSERT_EQ(KeyColour, CurrentDesktop().Colour);
    EXPECT_TRUE(RegistryValueExists(L"Software\\Skyvane\\Restore", L"DesktopColour")) << "the restore record";

    program_.Kill();
    EXPECT_TRUE(WaitFor([&] { return DesktopGivenBack(shell_); }, 10000))
        << "colour and a plain ProgMan back after the kill";
    EXPECT_TRUE(WaitFor([&] { return !RegistryValueExists(L"Software\\Skyvane\\Restore", L"DesktopColour"); }, 5000))
        << "the record is gone once the desktop is back";
    EXPECT_EQ(0, lstrcmpiW(picture.c_str(), CurrentDesktop().Wallpaper.c_str()))
        << "the user's picture back, not " << Narrow(CurrentDesktop().Wallpaper);
    EXPECT_EQ("6", Narrow(RegistryText(L"Control Panel\\Desktop", L"WallpaperStyle"))) << "the user's layout value";
}

void Post(HWND host, UINT message, WPARAM wParam, LPARAM lParam = 0)
{
    PostMessageW(host, message, wParam, lParam);
}

void Send(HWND host, UINT message, WPARAM wParam, LPARAM lParam = 0)
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(host, message, wParam, lParam, SMTO_NORMAL, 15000, &answer);
}

bool WaitUntilLayered(const StandInShell& shell)
{
    return WaitFor([&] { return shell.LayeredAttributes().Layered; }, 10000);
}

bool WaitUntilPlain(const StandInShell& shell)
{
    return WaitFor([&] { return !shell.LayeredAttributes().Layered; }, 10000);
}

const WPARAM SecondWallpaperCommand = IDM_WALLPAPER_FIRST + 1;

// What the way to a moment missed; empty once the moment is seen.
using Missed = std::string;

Missed Unless(bool seen, const char* missed)
{
    return seen ? Missed() : Missed(missed);
}

// The fade begins with the user's old picture over most of the view and
// shrinks it away in about two seconds: it shows on the screen, and a later
// look shows it moved, not yet gone.
Missed FadeUnderWay()
{
    // Alone, the picture is the shell's own drawing of it, before the
    // program removes it; in a frame of the scene it is the fade's.
    const auto fadeFrame = [](double& share) {
        const std::vector<DWORD> look = LookAtTheScreen();
        share = ShareOfUsersPicture(look);
        return share > 0 && ShareOfSceneBackground(look) > 0;
    };
    double first = 0;
    if (!WaitFor([&] { return fadeFrame(first); }, 10000, 1))
        return "the user's picture never showed in a frame of the scene";
    double now = first;
    bool underWay = true;
    const bool changed = WaitFor([&] { return !(underWay = fadeFrame(now)) || now != first; }, 5000, 1);
    if (!changed || !underWay)
        return "the picture did not move before it was gone (share " + std::to_string(first) + " then " +
               std::to_string(now) + ")";
    return Missed();
}

// The scene's own frames: its background in view and nothing of the
// user's picture.
bool FadeOver()
{
    return WaitFor(
        [] {
            const std::vector<DWORD> look = LookAtTheScreen();
            return ShareOfUsersPicture(look) == 0 && ShareOfSceneBackground(look) > 0.1;
        },
        20000, 20);
}

// Frames after the fade, seen to be this start's: before its first frame
// the screen may still show the frames of the one before.
Missed AfterTheFade()
{
    const Missed fade = FadeUnderWay();
    if (!fade.empty())
        return fade;
    return Unless(FadeOver(), "the fade never ended");
}

// The camera turns also while the cursor is at an edge of the screen; once
// the view holds still, the tray icon's middle click starts a move to the
// next stop, and the view changes.
Missed CameraMoving(HWND host, const StandInShell& shell)
{
    if (!WaitUntilLayered(shell))
        return "the desktop was never taken";
    const Missed fade = AfterTheFade();
    if (!fade.empty())
        return fade;
    if (!MoveCursorTo({GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}, 3000))
        return "the cursor did not stay in the middle";
    std::vector<DWORD> still = LookAtTheScreen();
    const bool held = WaitFor(
        [&] {
            const std::vector<DWORD> again = LookAtTheScreen();
            const bool same = again == still;
            still = again;
            return same;
        },
        10000, 100);
    if (!held)
        return "the view never held still";
    Send(host, WM_TRAYNOTIFY, 0, WM_MBUTTONUP);
    return Unless(WaitFor([&] { return LookAtTheScreen() != still; }, 10000, 1),
                  "the view did not change after the middle click");
}

// A request during start-up is taken up once start-up is over.
bool ShownFullScreen(HWND host)
{
    return WaitFor([&] { return IsWindowVisible(host) && (GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_TOPMOST); },
                   20000);
}

struct KillMoment {
    const char* Moment;
    Missed (*Reach)(HWND host, const StandInShell& shell);
};

// From its first window to its exit: start-up, the fade, running frames,
// shutdown mode, a wallpaper switch, screen saver mode and the notices that
// change what it does.
const KillMoment KillMoments[] = {
    {"as its window appears", [](HWND, const StandInShell&) { return Missed(); }},
    {"while it starts up", [](HWND, const StandInShell& shell) {
         // The settings are read and stored before the desktop is taken.
         const bool read = WaitFor([] { return RegistryValueExists(ProgramKey, L"PathToLastWp"); }, 20000, 1);
         return Unless(read && !shell.LayeredAttributes().Layered,
                       "its settings stored while the desktop was still the user's");
     }},
    {"as it takes the desktop", [](HWND, const StandInShell& shell) {
         return Unless(WaitUntilLayered(shell), "the desktop taken");
     }},
    {"during the fade", [](HWND, const StandInShell& shell) {
         return WaitUntilLayered(shell) ? FadeUnderWay() : Missed("the desktop taken");
     }},
    {"in a running frame", [](HWND host, const StandInShell& shell) {
         const Missed running = WaitUntilLayered(shell) ? AfterTheFade() : Missed("the desktop taken");
         Send(host, WM_NULL, 0);
         return running;
     }},
    {"while the camera moves to a stop", CameraMoving},
    {"while it switches off", [](HWND host, const StandInShell&) {
         Post(host, WM_COMMAND, IDM_SHUTDOWN);
         return Missed();
     }},
    {"switched off", [](HWND host, const StandInShell& shell) {
         Post(host, WM_COMMAND, IDM_SHUTDOWN);
         return Unless(WaitUntilPlain(shell), "the desktop given back");
     }},
    {"while it switches back on", [](HWND host, const StandInShell& shell) {
         Post(host, WM_COMMAND, IDM_SHUTDOWN);
         const bool off = WaitUntilPlain(shell);
         Post(host, WM_COMMAND, IDM_SHUTDOWN);
         return Unless(off, "the desktop given back");
     }},
    {"switched back on", [](HWND host, const StandInShell& shell) {
         Post(host, WM_COMMAND, IDM_SHUTDOWN);
         const bool off = WaitUntilPlain(shell);
         Post(host, WM_COMMAND, IDM_SHUTDOWN);
         return Unless(off && WaitUntilLayered(shell), "the desktop given back and taken again");
     }},
    {"during a wallpaper switch", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Post(host, WM_COMMAND, SecondWallpaperCommand);
         return Unless(taken, "the desktop taken");
     }},
    {"after a wallpaper switch", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Send(host, WM_COMMAND, SecondWallpaperCommand);
         return Unless(taken, "the desktop taken");
     }},
    {"as screen saver mode begins", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Post(host, WM_SCREENSAVER, 0);
         return Unless(taken, "the desktop taken");
     }},
    {"in screen saver mode", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Send(host, WM_SCREENSAVER, 0);
         return Unless(taken && ShownFullScreen(host), "the host window up full screen");
     }},
    {"as screen saver mode ends", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Send(host, WM_SCREENSAVER, 0);
         const bool shown = ShownFullScreen(host);
         Post(host, WM_KEYDOWN, VK_SPACE);
         return Unless(taken && shown, "the host window up full screen");
     }},
    {"while it reloads for a display change", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Post(host, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 720));
         return Unless(taken, "the desktop taken");
     }},
    {"as the session locks", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Post(host, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK);
         return Unless(taken, "the desktop taken");
     }},
    {"after a power status notice", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Send(host, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE);
         return Unless(taken, "the desktop taken");
     }},
    {"while it takes a screenshot", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Post(host, WM_COMMAND, IDM_SCREENSHOT);
         return Unless(taken, "the desktop taken");
     }},
    {"while it exits", [](HWND host, const StandInShell& shell) {
         const bool taken = WaitUntilLayered(shell);
         Post(host, WM_COMMAND, IDM_EXIT);
         return Unless(taken, "the desktop taken");
     }},
};

// Ended by Windows (TerminateProcess) and by Linux (SIGKILL to the Wine
// process), at each moment: the guard has everything back within 2 s.
TEST_F(ProgramOverShell, KilledAtAnyMomentTheDesktopComesBack)
{
    folder_ = MakeInstallFolder(L"kill-moments", {{L"cube.skvw", L"Cube\\Cube.skvw"}, {L"cube.skvw", L"Other\\Cube.skvw"}});
    SetRegistryText(L"Control Panel\\Desktop", L"WallpaperStyle", L"6");
    const std::wstring picture = GiveTheUserAPicture();
    for (const KillMoment& moment : KillMoments) {
        for (const bool fromLinux : {false, true}) {
            const std::string at = std::string(moment.Moment) + (fromLinux ? ", SIGKILL" : ", TerminateProcess");
            SetDesktopColour(UserColour);
            // So that this start's reading of the settings can be seen.
            DeleteRegistryValue(ProgramKey, L"PathToLastWp");
            ASSERT_TRUE(program_.Start(folder_ + L"\\Skyvane.exe", folder_, L"")) << at;
            boxes_.WatchProcess(program_.Id());
            HWND host = program_.WaitForHostWindow(20000);
            ASSERT_NE(nullptr, host) << at;
            const Missed missed = moment.Reach(host, shell_);
            EXPECT_EQ("", missed) << "killed " << at << ": the moment was not seen";
            if (fromLinux) {
                EXPECT_TRUE(program_.KillLinuxProcess() || !program_.Running()) << at << ": the Linux process killed";
            }
            program_.Kill();
            EXPECT_TRUE(WaitFor([&] { return DesktopGivenBack(shell_); }, 2000, 20))
                << "killed " << at << ": the user's colour and a plain ProgMan within 2 s";
            EXPECT_TRUE(WaitFor([&] { return DesktopGivenBack(shell_); }, 10000)) << at << ": given back at all";
            EXPECT_FALSE(RegistryValueExists(L"Software\\Skyvane\\Restore", L"DesktopColour")) << at;
            // Asked of a fresh process, which a busy machine may fail to start in time once.
            std::wstring wallpaper;
            EXPECT_TRUE(WaitFor(
                [&] { return lstrcmpiW((wallpaper = CurrentDesktop().Wallpaper).c_str(), picture.c_str()) == 0; },
                10000))
                << at << ": the user's picture, not " << Narrow(wallpaper);
            EXPECT_EQ("6", Narrow(RegistryText(L"Control Panel\\Desktop", L"WallpaperStyle"))) << at;
            for (const SeenMessageBox& box : boxes_.Seen())
                ADD_FAILURE() << at << ": a box \"" << Narrow(box.Caption) << "\": " << Narrow(box.Text);
        }
    }
}

TEST_F(ProgramOverShell, GuardAndProgramBothKilledTheNextStartGivesTheDesktopBackFirst)
{
    ASSERT_NE(nullptr, StartProgram());
    DWORD guardId = 0;
    ASSERT_TRUE(WaitFor([&] { return (guardId = GuardOf(program_.Id())) != 0; }, 10000));
    HANDLE guard = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, guardId);
    ASSERT_NE(nullptr, guard);
    TerminateProcess(guard, 1);
    WaitForSingleObject(guard, 5000);
    CloseHandle(guard);
    program_.Kill();
    ASSERT_EQ(KeyColour, CurrentDesktop().Colour) << "nobody gave the desktop back";

    // Started switched off, so it does not take the desktop again itself.
    ASSERT_NE(nullptr, StartSwitchedOff(program_, boxes_, folder_));
    EXPECT_TRUE(WaitFor([&] { return DesktopGivenBack(shell_); }, 10000)) << "given back at the start";
    EXPECT_FALSE(RegistryValueExists(L"Software\\Skyvane\\Restore", L"DesktopColour"));
    EXPECT_EQ(0u, program_.ExitThroughMenu(15000));
}

TEST_F(ProgramOverShell, CrashLeavesADumpAndTheGuardGivesTheDesktopBack)
{
    const std::wstring crashes = LocalAppDataFolder() + L"\\Skyvane\\Crashes\\";
    const size_t dumpsBefore = FilesIn(crashes, L"crash-*.dmp").size();
    CopyFileOrFail(CrashProbePath(), folder_ + L"\\crash_probe.exe");
    SkyvaneProcess probe;
    ASSERT_TRUE(probe.Start(folder_ + L"\\crash_probe.exe", folder_, L""));
    boxes_.WatchProcess(probe.Id());
    const DWORD code = probe.WaitForExit(60000);
    EXPECT_EQ(static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION), code) << "it crashed";
    EXPECT_TRUE(WaitFor([&] { return DesktopGivenBack(shell_); }, 10000)) << "the guard gave the desktop back";
    const std::vector<std::wstring> dumps = FilesIn(crashes, L"crash-*.dmp");
    EXPECT_EQ(std::min<size_t>(dumpsBefore + 1, 10), dumps.size()) << "a minidump, at most ten kept";
    std::ifstream log(Narrow(crashes + L"crashes.log").c_str());
    std::string line, last;
    while (std::getline(log, line))
        last = line;
    EXPECT_NE(std::string::npos, last.find("exception 0xC0000005")) << last;
    EXPECT_TRUE(boxes_.Seen().empty());
}

// The probe is the real program from its first line, its mesh loader
// crashing while the start's wallpaper loads. The next start of the real
// program leaves that wallpaper out, shows the next one and runs;
// picked by hand from the menu, the wallpaper loads again.
TEST_F(ProgramOverShell, AWallpaperThatCrashedTheStartIsLeftOutNextTimeUntilPickedByHand)
{
    folder_ = MakeInstallFolder(L"crash-loading", {{L"cube.skvw", L"A\\Bad.skvw"}, {L"cube.skvw", L"B\\Good.skvw"}});
    const std::wstring bad = folder_ + L"\\Wallpapers\\A\\Bad.skvw";
    const std::wstring good = folder_ + L"\\Wallpapers\\B\\Good.skvw";
    SetRegistryText(L"Software\\Skyvane", L"PathToLastWp", bad);
    CopyFileOrFail(CrashProbePath(), folder_ + L"\\crash_probe.exe");
    SkyvaneProcess probe;
    ASSERT_TRUE(probe.Start(folder_ + L"\\crash_probe.exe", folder_, L"-while-loading"));
    boxes_.WatchProcess(probe.Id());
    EXPECT_EQ(static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION), probe.WaitForExit(60000)) << "it crashed";
    ASSERT_EQ(Narrow(bad), Narrow(RegistryText(L"Software\\Skyvane", L"WallpaperOnTrial")));

    ASSERT_NE(nullptr, StartProgram()) << "the next start runs";
    EXPECT_TRUE(RegistryValueExists(L"Software\\Skyvane\\FailedWallpapers", bad.c_str())) << "the wallpaper is marked";
    EXPECT_TRUE(WaitFor([] { return !RegistryValueExists(L"Software\\Skyvane", L"WallpaperOnTrial"); }, 20000))
        << "the other wallpaper drew its first frame";
    EXPECT_EQ(0u, program_.ExitThroughMenu(20000));
    EXPECT_EQ(Narrow(good), Narrow(RegistryText(L"Software\\Skyvane", L"PathToLastWp"))) << "the other one was shown";

    SetRegistryText(L"Software\\Skyvane", L"PathToLastWp", bad);
    ASSERT_NE(nullptr, StartProgram()) << "started again on the marked one, it is still left out";
    HWND host = FindWindowW(HostWindowClass, HostWindowTitle);
    ASSERT_NE(nullptr, host);
    // The bad one is the first of the menu.
    PostMessageW(host, WM_COMMAND, IDM_WALLPAPER_FIRST, 0);
    EXPECT_TRUE(WaitFor([&] { return !RegistryValueExists(L"Software\\Skyvane\\FailedWallpapers", bad.c_str()); },
                        20000))
        << "picked by hand, its mark is gone";
    EXPECT_TRUE(WaitFor([] { return !RegistryValueExists(L"Software\\Skyvane", L"WallpaperOnTrial"); }, 20000))
        << "and it loads and draws";
    EXPECT_EQ(0u, program_.ExitThroughMenu(20000));
    EXPECT_EQ(Narrow(bad), Narrow(RegistryText(L"Software\\Skyvane", L"PathToLastWp")));
    EXPECT_TRUE(boxes_.Seen().empty());
}

// Last-write time of a file, 0 when there is none.
ULONGLONG WriteTimeOf(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

TEST_F(ProgramOverShell, ReloadWithoutAnyDeviceGivesUpAfter18AttemptsAndTheGuardGivesTheDesktopBack)
{
    // An earlier test's snapshot may still be held open by the shell.
    const ULONGLONG snapshotBefore = WriteTimeOf(SnapshotPath());
    const std::wstring probeFolder = folder_;
    CopyFileOrFail(ReloadProbePath(), probeFolder + L"\\reload_probe.exe");
    SkyvaneProcess probe;
    ASSERT_TRUE(probe.Start(probeFolder + L"\\reload_probe.exe", probeFolder, L""));
    boxes_.WatchProcess(probe.Id());
    EXPECT_EQ(0u, probe.WaitForExit(120000));
    const std::vector<SeenMessageBox> seen = boxes_.Seen();
    size_t notices = 0;
    for (const SeenMessageBox& box : seen)
        notices += box.Text.find(L"Failed to create device in Hardware mode") == 0 ? 1 : 0;
    EXPECT_EQ(18u, notices) << "one notice for each of the 18 attempts";
    EXPECT_EQ(seen.size(), notices) << "and no other box";
    EXPECT_EQ(snapshotBefore, WriteTimeOf(SnapshotPath())) << "no snapshot";
    // The way out leaves the desktop as it stood; the guard gives it back.
    EXPECT_TRUE(WaitFor([&] { return DesktopGivenBack(shell_); }, 2000, 20)) << "the user's colour, a plain ProgMan";
    EXPECT_FALSE(RegistryValueExists(L"Software\\Skyvane\\Restore", L"DesktopColour")) << "the record is gone";
}

}  // namespace
