// The real program over the stand-in shell, seen from outside: clicks on the
// empty desktop, and the tour of the first start.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <shlobj.h>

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
const COLORREF ShellKey = RGB(0x22, 0x22, 0x22);
// How long the program and the stand-in may take to act on a button or a
// move. They see input only as fast as their threads are scheduled, which
// on a busy machine can take seconds.
const DWORD ReactionMs = 20000;

std::string LogText(const StandInShell& shell)
{
    std::string text = "stand-in log:\n";
    for (const StandInLogLine& line : shell.Log())
        text += "  " + line.Text + "\n";
    return text;
}

std::vector<StandInLogLine> Lines(const StandInShell& shell, const char* window, const char* event, size_t after)
{
    std::vector<StandInLogLine> found;
    const std::vector<StandInLogLine> lines = shell.Log();
    for (size_t i = after; i < lines.size(); ++i) {
        if (lines[i].Window == window && (event == nullptr || lines[i].Event == event))
            found.push_back(lines[i]);
    }
    return found;
}

bool Keyed(const LayeredState& layer)
{
    return layer.Layered && layer.Key == ShellKey && layer.Alpha == 220 &&
           layer.Flags == static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA);
}

// Skyvane.exe running over a stand-in shell whose keyed background lets the
// cursor through to the root desktop window, as the Windows desktop does.
// The user's buttons go through the system's input queue with mouse_event:
// without a Wine virtual desktop the root window has no X window of its own,
// and a click of the X pointer there never reaches Wine.
class ClicksThroughTheProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        ASSERT_TRUE(shell_.Start({0}, KeyedBackground::LetsClicksThrough));
        SetDesktopColour(UserColour);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        const std::wstring folder = MakeInstallFolder(L"clicks", {{L"cube.skvw", L"Cube\\Cube.skvw"}});
        ASSERT_TRUE(program_.Start(folder + L"\\Skyvane.exe", folder, L""));
        boxes_.WatchProcess(program_.Id());
        ASSERT_NE(nullptr, program_.WaitForHostWindow(20000));
        ASSERT_TRUE(WaitFor([&] { return Keyed(shell_.LayeredAttributes()); }, 15000)) << LogText(shell_);
        background_ = {GetSystemMetrics(SM_CXSCREEN) / 3, GetSystemMetrics(SM_CYSCREEN) * 2 / 3};
        ASSERT_EQ(-1, shell_.ItemAt(background_));
        ASSERT_TRUE(WaitFor([&] { return WindowFromPoint(background_) == GetDesktopWindow(); }, ReactionMs))
            << LogText(shell_);
    }
    void TearDown() override
    {
        for (DWORD up : held_)
            mouse_event(up, 0, 0, 0, 0);
        if (program_.ExitThroughMenu(15000) != 0)
            program_.Kill();
        shell_.Stop();
        SetDesktopColour(UserColour);
        ClearSkyvaneRegistry();
        EXPECT_TRUE(boxes_.Seen().empty());
    }
    // The user's button, once it has gone through the desktop.
    void Button(DWORD flag, DWORD up, const char* event)
    {
        const size_t before = shell_.Log().size();
        mouse_event(flag, 0, 0, 0, 0);
        if (up != 0)
            held_.push_back(up);
        else
            held_.clear();
        ASSERT_TRUE(shell_.WaitForLog("Input", event, ReactionMs, before)) << LogText(shell_);
    }

    StandInShell shell_;
    SkyvaneProcess program_;
    MessageBoxWatcher boxes_{static_cast<DWORD>(-1)};
    POINT background_ = {};
    std::vector<DWORD> held_;
};

TEST_F(ClicksThroughTheProgram, DragOnTheEmptyDesktopSelectsTheIconsItSpans)
{
    // From the background level with item 1 across to the middle of item 2:
    // the rectangle spans items 1 and 2 and misses 0 and 3.
    const POINT one = shell_.ItemCentre(1);
    const POINT two = shell_.ItemCentre(2);
    const POINT from = {background_.x, one.y};
    ASSERT_EQ(-1, shell_.ItemAt(from));
    ASSERT_TRUE(MoveCursorTo(from, ReactionMs));
    ASSERT_EQ(GetDesktopWindow(), WindowFromPoint(from));
    const size_t before = shell_.Log().size();
    Button(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, "WM_LBUTTONDOWN");

    // The program takes the press back and gives it again under the veil,
    // and only that one reaches the icon view.
    ASSERT_TRUE(shell_.WaitForLog("ListView", "WM_LBUTTONDOWN", ReactionMs, before)) << LogText(shell_);
    const std::vector<StandInLogLine> inputs = Lines(shell_, "Input", nullptr, before);
    ASSERT_EQ(3u, inputs.size()) << LogText(shell_);
    EXPECT_EQ("WM_LBUTTONUP", inputs[1].Event) << inputs[1].Text;
    EXPECT_EQ(static_cast<long long>(LWA_COLORKEY | LWA_ALPHA), inputs[1].Field("flags")) << inputs[1].Text;
    EXPECT_EQ("WM_LBUTTONDOWN", inputs[2].Event) << inputs[2].Text;
    EXPECT_EQ(LWA_ALPHA, inputs[2].Field("flags")) << inputs[2].Text;
    EXPECT_EQ(23, inputs[2].Field("alpha")) << inputs[2].Text;

    ASSERT_TRUE(MoveCursorTo({from.x - 20, from.y}, ReactionMs));
    ASSERT_TRUE(MoveCursorTo(two, ReactionMs));
    // While the button is held the veil thickens up to 120 and stays there.
    LayeredState veiled = {};
    std::string seen;
    ASSERT_TRUE(WaitFor(
        [&] {
            veiled = shell_.LayeredAttributes();
            seen += " " + std::to_string(veiled.Alpha) + "/" + std::to_string(veiled.Flags);
            return veiled.Alpha >= 120 || veiled.Flags != static_cast<DWORD>(LWA_ALPHA);
        },
        ReactionMs))
        << seen;
    EXPECT_EQ(static_cast<DWORD>(LWA_ALPHA), veiled.Flags) << seen << "\n" << LogText(shell_);
    // It thickens a step each frame. The program answering shows it is going
    // round its loop of frames; the veil must then stay as it is for a good
    // many of them.
    ASSERT_TRUE(program_.Answers(ReactionMs));
    LayeredState later = veiled;
    WaitFor(
        [&] {
            later = shell_.LayeredAttributes();
            return later.Alpha != veiled.Alpha || later.Flags != static_cast<DWORD>(LWA_ALPHA);
        },
        300);
    EXPECT_EQ(veiled.Alpha, later.Alpha) << "the veil stops thickening";
    EXPECT_EQ(static_cast<DWORD>(LWA_ALPHA), later.Flags);

    Button(MOUSEEVENTF_LEFTUP, 0, "WM_LBUTTONUP");
    EXPECT_TRUE(WaitFor([&] { return Keyed(shell_.LayeredAttributes()); }, ReactionMs)) << "the layer is back";
    const bool expected[] = {false, true, true, false};
    for (int item = 0; item < 4; ++item)
        EXPECT_EQ(expected[item], (shell_.ItemState(item) & LVIS_SELECTED) != 0)
            << "item " << item << " after a drag from " << from.x << "," << from.y << " to " << two.x << ","
            << two.y << "\n"
            << LogText(shell_);
    EXPECT_EQ(4u, Lines(shell_, "Input", nullptr, before).size()) << "the press is given again once\n"
                                                                  << LogText(shell_);
}

TEST_F(ClicksThroughTheProgram, RightClickOnTheEmptyDesktopAsksTheIconsForTheMenu)
{
    ASSERT_TRUE(MoveCursorTo(background_, ReactionMs));
    const size_t before = shell_.Log().size();
    Button(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, "WM_RBUTTONDOWN");
    const auto release = shell_.WaitForLog("ListView", "WM_RBUTTONUP", ReactionMs, before);
    ASSERT_TRUE(release) << LogText(shell_);
    Button(MOUSEEVENTF_RIGHTUP, 0, "WM_RBUTTONUP");

    EXPECT_EQ(1, release->Field("sent")) << release->Text;
    EXPECT_EQ(background_.x, release->Field("x")) << release->Text;
    EXPECT_EQ(background_.y, release->Field("y")) << release->Text;
    const std::vector<StandInLogLine> clears = Lines(shell_, "ListView", "LVM_SETITEMSTATE", before);
    ASSERT_FALSE(clears.empty()) << LogText(shell_);
    EXPECT_EQ(-1, clears[0].Field("item")) << clears[0].Text;
    EXPECT_EQ(0xF, clears[0].Field("stateMask")) << clears[0].Text;
    EXPECT_EQ(1, clears[0].Field("result")) << clears[0].Text;
    EXPECT_EQ(0u, shell_.ItemState(0) & LVIS_SELECTED) << "the selection is cleared";
    const auto menu = shell_.WaitForLog("DefView", "WM_CONTEXTMENU", ReactionMs, before);
    ASSERT_TRUE(menu) << LogText(shell_);
    EXPECT_EQ(background_.x, menu->Field("x")) << menu->Text;
    EXPECT_EQ(background_.y, menu->Field("y")) << menu->Text;
    EXPECT_EQ(2u, Lines(shell_, "Input", nullptr, before).size()) << "nothing given again\n" << LogText(shell_);
    EXPECT_TRUE(Keyed(shell_.LayeredAttributes())) << "a right click leaves the layer alone";
}

// The lower part of a picture, where captions are drawn, as 32-bit pixels.
struct CaptionBand {
    RECT Area;
    std::vector<DWORD> Pixels;
};

CaptionBand ReadCaptionBand(HDC source, int width, int height)
{
    CaptionBand band;
    band.Area = {width / 10, height * 3 / 4, width * 9 / 10, height * 97 / 100};
    band.Pixels = ReadPixels(source, band.Area);
    return band;
}

// How wide the caption in pure green is, 0 when there is none.
int CaptionWidth(const CaptionBand& band)
{
    const int w = band.Area.right - band.Area.left;
    int left = w;
    int right = -1;
    int count = 0;
    for (size_t i = 0; i < band.Pixels.size(); ++i) {
        const DWORD p = band.Pixels[i];
        const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        if (green < 200 || red > 80 || blue > 80)
            continue;
        const int x = static_cast<int>(i % static_cast<size_t>(w));
        left = x < left ? x : left;
        right = x > right ? x : right;
        ++count;
    }
    return count < 20 ? 0 : right - left + 1;
}

// The stops' captions differ in width, so the width on the screen tells
// which stop the camera has arrived at.
const char* const StopCaptions[] = {"WWWWW", "I", "WWWWWWWWWWW"};

int StopOfCaption(int width)
{
    if (width == 0)
        return -1;
    if (width < 120)
        return 1;
    return width < 450 ? 0 : 2;
}

int StopOnScreen()
{
    HDC screen = GetDC(nullptr);
    const CaptionBand band = ReadCaptionBand(screen, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ReleaseDC(nullptr, screen);
    return StopOfCaption(CaptionWidth(band));
}

int StopInPicture(const std::wstring& path)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        return -2;
    BITMAP size = {};
    GetObjectW(bitmap, sizeof(size), &size);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const CaptionBand band = ReadCaptionBand(dc, size.bmWidth, size.bmHeight);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return StopOfCaption(CaptionWidth(band));
}

// One look at the screen, taken at some moment between Before and After
// (milliseconds since the program was started): the stop whose caption it
// showed, if any, and whether the wallpaper was on.
struct Look {
    long long Before;
    long long After;
    int Stop;
    bool On;
};

// A change on the screen, known to lie after the start of the last look
// that did not show it and by the end of the first look that did.
struct Moment {
    long long After;
    long long By;
};

// Whether the time from one change to another can be `expected` give or
// take the slack, as far as the looks tell.
bool SpanFits(Moment from, Moment to, long long expected, long long lessBy, long long moreBy)
{
    const long long shortest = to.After - from.By;
    const long long longest = to.By - from.After;
    return longest >= expected - lessBy && shortest <= expected + moreBy;
}

std::string MomentText(Moment m)
{
    return std::to_string(m.After) + ".." + std::to_string(m.By) + " ms";
}

// A stretch of looks with one stop's caption.
struct CaptionShown {
    int Stop;
    Moment Appeared;
    Moment Gone;
};

int CaptionIn(const Look& look)
{
    return look.On ? look.Stop : -1;
}

// The captions the looks saw, in order. A single look without the caption
// between two with it is taken for a frame caught in passing, not for the
// caption going and coming back.
std::vector<CaptionShown> CaptionsSeen(const std::vector<Look>& looks)
{
    std::vector<CaptionShown> shown;
    size_t i = 0;
    while (i < looks.size()) {
        const int stop = CaptionIn(looks[i]);
        if (stop < 0) {
            ++i;
            continue;
        }
        CaptionShown caption = {stop, {i > 0 ? looks[i - 1].Before : 0, looks[i].After}, {}};
        size_t last = i;
        size_t next = i + 1;
        while (next < looks.size()) {
            if (CaptionIn(looks[next]) == stop) {
                last = next++;
            } else if (CaptionIn(looks[next]) < 0 && next + 1 < looks.size() && CaptionIn(looks[next + 1]) == stop) {
                next += 1;
            } else {
                break;
            }
        }
        caption.Gone = {looks[last].Before, next < looks.size() ? looks[next].After : looks[last].After + 1000000};
        shown.push_back(caption);
        i = next;
    }
    return shown;
}

class FirstStartTour : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        SetDesktopColour(UserColour);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        DeleteFileW(SnapshotPath().c_str());
    }
    void TearDown() override
    {
        SetDesktopColour(UserColour);
        ClearSkyvaneRegistry();
    }
};

TEST_F(FirstStartTour, GoesQuicklyRoundTheStopsThenSwitchesTheWallpaperOff)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());

    const std::wstring folder = MakeInstallFolder(L"first-start", {});
    const std::wstring tour = folder + L"\\Wallpapers\\Tour";
    CreateDirectoryW(tour.c_str(), nullptr);
    WriteTextFile(tour + L"\\Tour.skvw", CubeMeshText({{0.8f, 0.2f, 0.2f, ""}}));
    WriteTextFile(tour + L"\\wp_data.ini", std::string("[FONCOLOR]\nR=20\nG=30\nB=40\n") +
                                               "[CAMERA]\nPOS0X=0\nPOS0Y=2\nPOS0Z=-7\n"
                                               "POS1X=7\nPOS1Y=2\nPOS1Z=0\nPOS2X=0\nPOS2Y=2\nPOS2Z=7\n"
                                               "[CAPTION]\nCAP0=" + StopCaptions[0] + "\nCAP1=" + StopCaptions[1] +
                                               "\nCAP2=" + StopCaptions[2] + "\n");
    // As the installer leaves the options: the first start marked, camera
    // changes on every minute, captions in pure green.
    SetRegistryText(OptionsKey, L"FirstStart", L"1");
    SetRegistryText(OptionsKey, L"ChangeCamPos", L"1");
    SetRegistryText(OptionsKey, L"FontColor", std::to_wstring(static_cast<int>(0xFF00FF00u)));
    SetRegistryText(OptionsKey, L"FontSize", L"60");

    MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
    SkyvaneProcess program;
    const DWORD launched = GetTickCount();
    ASSERT_TRUE(program.Start(folder + L"\\Skyvane.exe", folder, L""));
    boxes.WatchProcess(program.Id());
    const HWND host = program.WaitForHostWindow(20000);
    ASSERT_NE(nullptr, host);
    ASSERT_TRUE(WaitFor([&] { return shell.LayeredAttributes().Layered; }, 15000));
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"FirstStart")) << "the mark is taken at the start";

    // Watch the captions until the wallpaper goes off.
    std::vector<Look> looks;
    for (;;) {
        Look look = {};
        look.Before = static_cast<long long>(GetTickCount() - launched);
        look.Stop = StopOnScreen();
        look.On = shell.LayeredAttributes().Layered;
        look.After = static_cast<long long>(GetTickCount() - launched);
        looks.push_back(look);
        if (!look.On || look.After > 90000)
            break;
        Sleep(40);
    }
    const std::vector<CaptionShown> shown = CaptionsSeen(looks);
    std::string seen;
    for (const CaptionShown& c : shown)
        seen += " stop " + std::to_string(c.Stop) + " appeared " + MomentText(c.Appeared) + ", gone " +
                MomentText(c.Gone) + ";";
    ASSERT_FALSE(looks.back().On) << "still on after 90 s; captions:" << seen;
    const Moment off = {looks.size() > 1 ? looks[looks.size() - 2].Before : 0, looks.back().After};
    seen += " off " + MomentText(off) + "; " + std::to_string(looks.size()) + " looks";

    // Stops 1 and 2 are arrived at a move apart, each caption stays for its
    // time, and a move after stop 2 the arrival at stop 0 ends the round. On
    // a busy machine frames come late and the changes with them; ending the
    // round also takes two more frames, the snapshot and the desktop handed
    // back.
    const long long MoveMs = 8000;
    const long long CaptionMs = 7000;
    const long long Early = 1000;
    const long long Late = 2000;
    const long long EndingLate = 4000;
    ASSERT_LE(2u, shown.size()) << seen;
    EXPECT_EQ(1, shown[0].Stop) << seen;
    EXPECT_EQ(2, shown[1].Stop) << seen;
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(SpanFits(shown[i].Appeared, shown[i].Gone, CaptionMs, Early, Late))
            << "caption " << i << " shown for about " << CaptionMs << " ms:" << seen;
    EXPECT_TRUE(SpanFits(shown[0].Appeared, shown[1].Appeared, MoveMs, Early, Late))
        << "stops 1 and 2 about " << MoveMs << " ms apart:" << seen;
    EXPECT_TRUE(SpanFits(shown[1].Appeared, off, MoveMs, Early, EndingLate))
        << "off about " << MoveMs << " ms after stop 2:" << seen;
    for (size_t i = 2; i < shown.size(); ++i)
        EXPECT_EQ(0, shown[i].Stop) << "only stop 0's caption may show in the last frames:" << seen;

    // Shutdown mode: the program stays, the desktop is the user's again
    // with the last frame as its wallpaper, taken at stop 0.
    EXPECT_TRUE(program.Running());
    const DesktopNow desktop = CurrentDesktop();
    EXPECT_EQ(UserColour, desktop.Colour);
    EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), desktop.Wallpaper.c_str()));
    EXPECT_EQ(0, StopInPicture(SnapshotPath())) << "the snapshot shows stop 0's caption";
    EXPECT_FALSE(shell.LayeredAttributes().Layered);
    // Switched off, not ended: the shutdown toggle brings the wallpaper back.
    PostMessageW(host, WM_COMMAND, IDM_SHUTDOWN, 0);
    EXPECT_TRUE(WaitFor([&] { return Keyed(shell.LayeredAttributes()); }, 15000)) << "not in shutdown mode";

    EXPECT_EQ(0u, program.ExitThroughMenu(15000));
    EXPECT_EQ(L"2", RegistryText(OptionsKey, L"ChangeCamPos")) << "the usual two minutes between changes";
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"FirstStart"));
    EXPECT_TRUE(boxes.Seen().empty());
}

}  // namespace
