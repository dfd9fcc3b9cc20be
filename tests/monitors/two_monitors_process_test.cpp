// The real Skyvane.exe on two monitors side by side (the primary 1280x720,
// 1024x768 to its right; tools/monitors_test.sh), in the newer layers'
// stand-in shell trees, seen from outside: its window in the shell's tree,
// the frame it drew (saved through Skyvane.com --screenshot), its presents
// counted while windows cover one monitor or both, and the monitors changed
// under it while it runs.
//
// Run with "--refresh-displays", this program is the new process that has
// Wine read its monitors again (from the file SKYVANE_HEADS_FILE names) and
// tell every window that the display changed, as a monitor plugged in or
// out does.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame_counts.h"
#include "render/display_monitors.h"
#include "resources/program_messages.h"
#include "tests/support/desktop_session.h"
#include "tests/support/frame_counter.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/options_dialog_driver.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"
#include "tests/support/view_frames.h"

namespace {

const RECT Primary = {0, 0, 1280, 720};
const RECT Second = {1280, 0, 2304, 768};
const RECT Desktop = {0, 0, 2304, 768};
const char BothHeads[] = "0,0,1280,720;1280,0,1024,768";
const char PrimaryHeadOnly[] = "0,0,1280,720";

// The sphere's wallpaper draws on the square scene's blue (view_frames.h).
const DWORD Background = SquareBackground;

// A sphere of radius 1 around the origin, where the orbit camera looks: a
// circle on the screen from any side, as long as the view's projection has
// the view's own shape.
std::string SphereMeshText()
{
    const int stacks = 24, slices = 48;
    const double pi = 3.14159265358979;
    std::string x = "xof 0303txt 0032\n\nMesh TestSphere {\n";
    char line[128];
    std::string vertices, normals;
    const int vertexCount = (stacks + 1) * (slices + 1);
    for (int i = 0; i <= stacks; ++i)
        for (int j = 0; j <= slices; ++j) {
            const double theta = pi * i / stacks, phi = 2 * pi * j / slices;
            const bool last = i == stacks && j == slices;
            snprintf(line, sizeof(line), "  %.5f;%.5f;%.5f;%s\n", std::sin(theta) * std::cos(phi), std::cos(theta),
                     std::sin(theta) * std::sin(phi), last ? ";" : ",");
            vertices += line;
        }
    std::string faces;
    const int faceCount = stacks * slices * 2;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const int a = i * (slices + 1) + j, b = a + slices + 1;
            const bool last = i == stacks - 1 && j == slices - 1;
            snprintf(line, sizeof(line), "  3;%d,%d,%d;,\n  3;%d,%d,%d;%s\n", a, a + 1, b + 1, a, b + 1, b,
                     last ? ";" : ",");
            faces += line;
        }
    x += " " + std::to_string(vertexCount) + ";\n" + vertices + " " + std::to_string(faceCount) + ";\n" + faces;
    x += " MeshNormals {\n  " + std::to_string(vertexCount) + ";\n" + vertices + "  " + std::to_string(faceCount) +
         ";\n" + faces + " }\n";
    x += " MeshMaterialList {\n  1;\n  " + std::to_string(faceCount) + ";\n";
    for (int f = 0; f < faceCount; ++f)
        x += f + 1 == faceCount ? "  0;\n" : "  0,\n";
    x += "  Material {\n   0.9;0.2;0.1;1.0;;\n   10.0;\n   0.0;0.0;0.0;;\n   0.3;0.0;0.0;;\n  }\n }\n}\n";
    return x;
}

std::string Text(const RECT& r)
{
    char text[64];
    snprintf(text, sizeof(text), "%ld,%ld-%ld,%ld", r.left, r.top, r.right, r.bottom);
    return text;
}

// `screenArea` of the desktop, in a frame drawn on a window whose client
// area starts at `origin`: the sphere centred there and round.
void ExpectRoundSphereCentredIn(const Frame& frame, POINT origin, const RECT& screenArea, const std::string& where)
{
    RECT area = screenArea;
    OffsetRect(&area, -origin.x, -origin.y);
    const PixelBounds sphere = SceneBounds(frame, area);
    ASSERT_FALSE(sphere.Empty()) << where << ": no scene in " << Text(screenArea);
    EXPECT_NEAR((area.left + area.right) / 2.0, sphere.CentreX(), 2.0) << where << ": centred across";
    EXPECT_NEAR((area.top + area.bottom) / 2.0, sphere.CentreY(), 2.0) << where << ": centred up and down";
    EXPECT_NEAR(1.0, sphere.Width() / sphere.Height(), 0.03)
        << where << ": round, " << sphere.Width() << "x" << sphere.Height();
    EXPECT_GT(sphere.Height(), (area.bottom - area.top) / 5.0) << where << ": the sphere, not a speck";
}

struct WindowSearch {
    DWORD ProgramId;
    std::vector<HWND> Found;
};

BOOL CALLBACK CollectProgramWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->ProgramId && IsWindowVisible(window))
        search->Found.push_back(window);
    return TRUE;
}

BOOL CALLBACK SearchTopLevel(HWND window, LPARAM lParam)
{
    CollectProgramWindow(window, lParam);
    EnumChildWindows(window, CollectProgramWindow, lParam);
    return TRUE;
}

// The monitors as Wine gives them to every program from now on: the heads
// file rewritten, then a new process has Wine read them again.
bool SetHeads(const char* heads)
{
    wchar_t unixPath[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"SKYVANE_HEADS_FILE", unixPath, MAX_PATH) == 0)
        return false;
    const std::wstring file = FromUnixPath(Narrow(unixPath).c_str());
    if (heads == nullptr)
        DeleteFileW(file.c_str());
    else
        WriteTextFile(file, heads);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return RunToEnd(self, MakeScratchFolder(L"refresh-displays"), L"--refresh-displays", 30000).ExitCode == 0;
}

// One folder for the run's screenshots, each named by its case, to be
// looked at after a failure.
const std::wstring& ScratchShots()
{
    static const std::wstring folder = MakeScratchFolder(L"two-monitors-shots");
    return folder;
}

class ProgramOnTwoMonitors : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<DisplayMonitor> monitors = ListDisplayMonitors();
        ASSERT_EQ(2u, monitors.size()) << "run under tools/monitors_test.sh";
        ASSERT_TRUE(EqualRect(&monitors[0].Rect, &Primary) && monitors[0].Primary);
        ASSERT_TRUE(EqualRect(&monitors[1].Rect, &Second));
        ASSERT_TRUE(counter_.Ready());
        folder_ = MakeInstallFolder(L"two-monitors", {});
        const std::wstring sphere = folder_ + L"\\Wallpapers\\Sphere";
        CreateDirectoryW(sphere.c_str(), nullptr);
        WriteTextFile(sphere + L"\\Sphere.skvw", SphereMeshText());
        WriteTextFile(sphere + L"\\wp_data.ini", "[FONCOLOR]\nR=0\nG=0\nB=255\n");
    }
    void TearDown() override
    {
        Finish();
        if (headsChanged_) {
            EXPECT_TRUE(SetHeads(nullptr)) << "both monitors back for the next test";
        }
    }
    void Finish()
    {
        if (program_.Running() && program_.ExitThroughMenu(15000) != 0)
            program_.Kill();
        EXPECT_TRUE(boxes_.Seen().empty());
        shell_.Stop();
        ClearSkyvaneRegistry();
    }
    // The stand-in of `layer`'s tree, then the program in that layer and
    // `layout`, until it has taken the desktop and drawn its first frames.
    bool StartIn(const LayerCase& layer, const wchar_t* layout)
    {
        ClearSkyvaneRegistry();
        if (!shell_.Start({}, KeyedBackground::TakesClicks, layer.Tree))
            return false;
        SetRegistryText(OptionsKey, L"DesktopLayer", layer.Setting);
        SetRegistryText(OptionsKey, L"MonitorLayout", layout);
        if (!program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""))
            return false;
        boxes_.WatchProcess(program_.Id());
        return program_.WaitUntilDesktopTaken(30000) != nullptr && WaitUntilDrawn();
    }
    // Its frames have come to an end (the fade and the views laid out).
    // A slow start may make its device later than the stillness waited for:
    // the first present comes first.
    bool WaitUntilDrawn() const
    {
        return PumpMessagesUntil([&] { return counter_.Presents() > 0; }, 30000) &&
               counter_.WaitUntilStill(1500, 30000, 2);
    }
    // The visible windows of the program, top-level or in the shell's tree.
    std::vector<HWND> ProgramWindows() const
    {
        WindowSearch search = {program_.Id(), {}};
        EnumWindows(SearchTopLevel, reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }
    // Its one window in the shell's tree, in screen coordinates.
    RECT ProgramWindowRect() const
    {
        RECT rect = {0, 0, 0, 0};
        const std::vector<HWND> found = ProgramWindows();
        if (found.size() == 1 && GetWindowLongPtrW(found[0], GWL_STYLE) & WS_CHILD)
            GetWindowRect(found[0], &rect);
        return rect;
    }
    bool WindowCovers(const RECT& expected) const
    {
        const RECT rect = ProgramWindowRect();
        return EqualRect(&rect, &expected) != FALSE;
    }
    // The frame the program drew last, saved by Skyvane.com.
    Frame Screenshot(const std::string& name) const
    {
        std::wstring file;
        for (char c : name)
            file += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<wchar_t>(c) : L'-';
        const std::wstring path = ScratchShots() + L"\\" + file + L".bmp";
        DeleteFileW(path.c_str());
        const ProgramRun com = RunToEnd(folder_ + L"\\Skyvane.com", folder_, L"--screenshot \"" + path + L"\"", 30000);
        EXPECT_EQ(0u, com.ExitCode) << name << ": " << com.Error;
        return Frame(path.c_str());
    }

    FrameCounter counter_{L"SkyvaneMonitorsFrameCounts"};
    StandInShell shell_;
    SkyvaneProcess program_;
    MessageBoxWatcher boxes_{static_cast<DWORD>(-1)};
    std::wstring folder_;
    bool headsChanged_ = false;
};

struct LayoutCase {
    const wchar_t* Setting;
    RECT Window;                // Skyvane's window, screen coordinates
    std::vector<RECT> Spheres;  // where a sphere is centred and round
};

TEST_F(ProgramOnTwoMonitors, EachLayoutPutsItsViewsOverTheMonitorsInTheirOwnShape)
{
    const LayoutCase layouts[] = {
        {L"per", Desktop, {Primary, Second}},
        {L"span", Desktop, {Desktop}},
        {L"primary", Primary, {Primary}},
    };
    for (const LayerCase& layer : NewerLayers)
        for (const LayoutCase& layout : layouts) {
            const std::string name = std::string(layer.Name) + ", " + Narrow(layout.Setting);
            ASSERT_TRUE(StartIn(layer, layout.Setting)) << name;
            EXPECT_TRUE(WindowCovers(layout.Window))
                << name << ": one window in the shell's tree over " << Text(layout.Window) << ", got "
                << Text(ProgramWindowRect());
            const bool primaryAlone = layout.Spheres.size() == 1 && EqualRect(&layout.Spheres[0], &Primary);
            for (HWND window : ProgramWindows()) {
                RECT rect, over;
                GetWindowRect(window, &rect);
                EXPECT_FALSE(primaryAlone && IntersectRect(&over, &rect, &Second))
                    << name << ": nothing of the program over the second monitor, " << Text(rect);
            }
            const Frame frame = Screenshot(name);
            ASSERT_TRUE(frame.Valid()) << name;
            EXPECT_EQ(static_cast<UINT>(layout.Window.right - layout.Window.left), frame.Width()) << name;
            EXPECT_EQ(static_cast<UINT>(layout.Window.bottom - layout.Window.top), frame.Height()) << name;
            const POINT origin = {layout.Window.left, layout.Window.top};
            for (const RECT& sphere : layout.Spheres)
                ExpectRoundSphereCentredIn(frame, origin, sphere, name + " on " + Text(sphere));
            if (layout.Spheres.size() == 2) {
                EXPECT_EQ(Background, frame.At(640, 740)) << name << ": below the shorter primary, no view";
            }
            Finish();
        }
}

// The program told it runs on Windows 10, where a wallpaper can span the
// monitors (this Wine calls itself Windows 7 unless told otherwise).
class OnWindows10 {
public:
    OnWindows10() { SetRegistryText(Key, L"Version", L"win10"); }
    ~OnWindows10() { RegDeleteTreeW(HKEY_CURRENT_USER, Key); }
    OnWindows10(const OnWindows10&) = delete;
    OnWindows10& operator=(const OnWindows10&) = delete;

private:
    static constexpr const wchar_t* Key = L"Software\\Wine\\AppDefaults\\Skyvane.exe";
};

TEST_F(ProgramOnTwoMonitors, SwitchedOffItLeavesTheWholeDesktopAsItLookedSpannedAsTheWallpaper)
{
    const OnWindows10 windows10;
    ASSERT_TRUE(StartIn(NewerLayers[0], L"per"));
    const ProgramRun off = RunToEnd(folder_ + L"\\Skyvane.com", folder_, L"--off", 30000);
    ASSERT_EQ(0u, off.ExitCode) << off.Error;
    wchar_t wallpaper[MAX_PATH] = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, wallpaper, 0));
    EXPECT_EQ("22", Narrow(RegistryText(L"Control Panel\\Desktop", L"WallpaperStyle"))) << "spanned";
    EXPECT_EQ("0", Narrow(RegistryText(L"Control Panel\\Desktop", L"TileWallpaper")));
    const Frame picture(wallpaper);
    ASSERT_TRUE(picture.Valid()) << Narrow(wallpaper);
    EXPECT_EQ(2304u, picture.Width()) << "the whole desktop wide";
    EXPECT_EQ(768u, picture.Height()) << "the whole desktop high";
    const POINT origin = {0, 0};
    ExpectRoundSphereCentredIn(picture, origin, Primary, "the snapshot's primary half");
    ExpectRoundSphereCentredIn(picture, origin, Second, "the snapshot's second half");
    Finish();
}

TEST_F(ProgramOnTwoMonitors, TheOptionsDialogOpensWhollyOnTheMonitorOfTheCursor)
{
    ASSERT_TRUE(StartIn(NewerLayers[0], L"per"));
    // The cursor where a tray on either monitor would have opened the menu.
    const struct {
        const char* Name;
        POINT Cursor;
        RECT Monitor;
    } cases[] = {
        {"the second monitor", {2200, 700}, Second},
        {"the primary", {1200, 680}, Primary},
    };
    for (const auto& c : cases) {
        SetCursorPos(c.Cursor.x, c.Cursor.y);
        const ProgramRun options = RunToEnd(folder_ + L"\\Skyvane.com", folder_, L"--options", 30000);
        ASSERT_EQ(0u, options.ExitCode) << c.Name << ": " << options.Error;
        HWND dialog = WaitForOptionsDialog(program_.Id(), 10000);
        ASSERT_NE(nullptr, dialog) << c.Name;
        RECT own, inside;
        GetWindowRect(dialog, &own);
        EXPECT_TRUE(IntersectRect(&inside, &own, &c.Monitor) && EqualRect(&inside, &own))
            << c.Name << ": on that monitor alone, " << Text(own);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        ASSERT_TRUE(PumpMessagesUntil([&] { return FindOptionsDialog(program_.Id()) == nullptr; }, 10000)) << c.Name;
    }
    Finish();
}

// A window of the test's own filling a monitor, as a maximised or
// full-screen application's does. (Without a window manager, Wine gives a
// window with a caption its restored size back after a while.)
class WindowOver {
public:
    explicit WindowOver(const RECT& r)
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"SkyvaneMonitorCover";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"cover", WS_POPUP, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, windowClass.hInstance, nullptr);
        ShowWindow(window_, SW_SHOWNOACTIVATE);
    }
    ~WindowOver() { DestroyWindow(window_); }
    WindowOver(const WindowOver&) = delete;
    WindowOver& operator=(const WindowOver&) = delete;

private:
    HWND window_ = nullptr;
};

TEST_F(ProgramOnTwoMonitors, AWindowOverOneMonitorKeepsTheFrameRateBothCoveredSlowItToOneASecond)
{
    ClearSkyvaneRegistry();
    ASSERT_TRUE(shell_.Start({}, KeyedBackground::TakesClicks, ShellTreeKind::Windows10));
    SetRegistryText(OptionsKey, L"DesktopLayer", L"behind-icons");
    // The frame-rate overlay has every frame drawn.
    SetRegistryText(OptionsKey, L"ShowFPS", L"1");
    ASSERT_TRUE(program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""));
    boxes_.WatchProcess(program_.Id());
    ASSERT_NE(nullptr, program_.WaitUntilDesktopTaken(30000));
    ASSERT_TRUE(PumpMessagesUntil([&] { return counter_.Presents() > 50; }, 30000)) << "drawing every frame";
    // Twenty presents in ten seconds: more than twice the covered pace of one
    // a second, however slow the machine draws (make bench gives the rates).
    const auto atSpeed = [&] {
        const LONG from = counter_.Presents();
        return PumpMessagesUntil([&] { return counter_.Presents() - from >= 20; }, 10000);
    };
    EXPECT_TRUE(atSpeed()) << "nothing covered: many frames";

    const auto oneASecond = [&] {
        // The slow-down comes with the next cover check: a second between
        // two presents.
        LONG last = counter_.Presents();
        DWORD since = GetTickCount();
        return PumpMessagesUntil(
            [&] {
                if (counter_.Presents() != last) {
                    last = counter_.Presents();
                    since = GetTickCount();
                }
                return GetTickCount() - since >= 800;
            },
            15000);
    };
    {
        WindowOver onPrimary(Primary);
        // Past the next cover check, which comes every fifty frames.
        const LONG frames = counter_.Frames();
        ASSERT_TRUE(PumpMessagesUntil([&] { return counter_.Frames() - frames > 60; }, 15000));
        EXPECT_TRUE(atSpeed()) << "the second monitor free: the scene there keeps its frame rate";
        {
            WindowOver onSecond(Second);
            ASSERT_TRUE(oneASecond()) << "both covered: the frames slow down";
            const LONG bothCovered = counter_.PresentsOver(4000);
            EXPECT_GE(bothCovered, 2) << "still a frame about every second";
            EXPECT_LE(bothCovered, 6) << "about one frame a second";
        }
        EXPECT_TRUE(atSpeed()) << "the second monitor free again: many frames";
    }
    EXPECT_TRUE(atSpeed()) << "nothing covered again";
}

TEST_F(ProgramOnTwoMonitors, AMonitorRemovedAndAddedBackWhileRunningTheViewsFollow)
{
    struct Step {
        const char* Name;
        const char* Heads;  // null: both monitors, as the run began
        RECT Window;
        std::vector<RECT> Spheres;
    };
    const Step steps[] = {
        {"two monitors at the start", nullptr, Desktop, {Primary, Second}},
        {"the second monitor removed", PrimaryHeadOnly, Primary, {Primary}},
        {"the second monitor added back", BothHeads, Desktop, {Primary, Second}},
    };
    for (const LayerCase& layer : NewerLayers) {
        ASSERT_TRUE(StartIn(layer, L"per")) << layer.Name;
        for (const Step& step : steps) {
            const std::string name = std::string(layer.Name) + ", " + step.Name;
            if (step.Heads != nullptr) {
                headsChanged_ = true;
                ASSERT_TRUE(SetHeads(step.Heads)) << name << ": Wine read the monitors again";
                ASSERT_EQ(step.Spheres.size(), ListDisplayMonitors().size()) << name;
            }
            EXPECT_TRUE(PumpMessagesUntil([&] { return WindowCovers(step.Window); }, 20000))
                << name << ": the window follows the shell's over " << Text(step.Window) << ", got "
                << Text(ProgramWindowRect());
            ASSERT_TRUE(program_.Answers(15000)) << name;
            ASSERT_TRUE(WaitUntilDrawn()) << name;
            const Frame frame = Screenshot(name);
            ASSERT_TRUE(frame.Valid()) << name;
            EXPECT_EQ(static_cast<UINT>(step.Window.right - step.Window.left), frame.Width())
                << name << ": the back buffer as large as the window, nothing stretched";
            for (const RECT& sphere : step.Spheres)
                ExpectRoundSphereCentredIn(frame, {0, 0}, sphere, name + " on " + Text(sphere));
            EXPECT_TRUE(program_.Running()) << name;
        }
        Finish();
    }
}

// The picture the system shows as the wallpaper now, as a fresh process
// reads it; empty for none.
std::wstring DesktopPicture()
{
    return CurrentDesktop().Wallpaper;
}

bool IsKeyedPicture(const std::wstring& path)
{
    const std::wstring name = L"\\Skyvane\\Desktop.bmp";
    return path.size() > name.size() && lstrcmpiW(path.c_str() + path.size() - name.size(), name.c_str()) == 0;
}

TEST_F(ProgramOnTwoMonitors, TheClassicLayersPictureFollowsAMonitorAddedAndRemoved)
{
    // The key colour of the classic layer in the frame's 0xRRGGBB.
    const DWORD key = 0x222222;
    // The user's own desktop colour, in the frame's 0xRRGGBB: neither the
    // key nor black, which a part of the picture left unpainted would be.
    const COLORREF users = RGB(0x30, 0x90, 0x60);
    const DWORD usersInFrame = 0x309060;
    ClearSkyvaneRegistry();
    // The user's own desktop: that colour and no picture (an earlier run may
    // have left its snapshot there).
    const COLORREF colourBefore = GetSysColor(COLOR_DESKTOP);
    SetDesktopColour(users);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
    headsChanged_ = true;
    ASSERT_TRUE(SetHeads(PrimaryHeadOnly));
    SetRegistryText(OptionsKey, L"DesktopLayer", L"classic");
    ASSERT_TRUE(program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""));
    boxes_.WatchProcess(program_.Id());
    ASSERT_NE(nullptr, program_.WaitUntilDesktopTaken(30000));
    ASSERT_TRUE(WaitUntilDrawn());
    EXPECT_EQ("", Narrow(DesktopPicture())) << "one monitor: the key colour is the whole desktop";

    ASSERT_TRUE(SetHeads(BothHeads));
    ASSERT_TRUE(PumpMessagesUntil([] { return IsKeyedPicture(DesktopPicture()); }, 20000))
        << "a second monitor: a picture keeps the user's look there, got " << Narrow(DesktopPicture());
    const Frame picture(DesktopPicture().c_str());
    ASSERT_TRUE(picture.Valid()) << Narrow(DesktopPicture());
    EXPECT_EQ(key, picture.At(640, 360)) << "the key colour over the primary";
    EXPECT_EQ(usersInFrame, picture.At(1800, 400)) << "the user's colour over the second monitor";

    ASSERT_TRUE(SetHeads(PrimaryHeadOnly));
    EXPECT_TRUE(PumpMessagesUntil([] { return DesktopPicture().empty(); }, 20000))
        << "one monitor again: the key colour alone, got " << Narrow(DesktopPicture());
    EXPECT_TRUE(program_.Running());
    Finish();
    EXPECT_EQ(users, GetSysColor(COLOR_DESKTOP)) << "the user's colour given back";
    SetDesktopColour(colourBefore);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "--refresh-displays") == 0)
        return static_cast<int>(ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
