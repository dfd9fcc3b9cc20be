// The command line against the real programs: Skyvane.com and Skyvane.exe
// with verbs, sent to a real running Skyvane, their effects seen from
// outside (the registry, the screen, the files written, the process), and
// their exit codes when Skyvane is not running or the input is bad.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <string>
#include <vector>

#include "commands/command_message.h"
#include "commands/command_proof.h"
#include "resources/program_messages.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_paths.h"

namespace {

const COLORREF ColourA = RGB(200, 40, 40);
const COLORREF ColourB = RGB(40, 200, 40);
const COLORREF ColourC = RGB(40, 40, 200);
const COLORREF ColourAway = RGB(200, 200, 40);
const DWORD PictureTimeout = 20000;
// Where the running Skyvane keeps this run's proof for the user's programs.
const wchar_t CommandKey[] = L"Software\\Skyvane\\Command";

std::string Bytes(COLORREF colour, int shift)
{
    return std::to_string((colour >> shift) & 0xFF);
}

// A package: the test cube on its own background colour, or without a
// descriptor on the default one (CLR_INVALID). `folder` may be past
// MAX_PATH's reach for folders, so it is made in the long form.
void WritePackage(const std::wstring& folder, COLORREF background)
{
    const std::wstring longFolder = L"\\\\?\\" + folder;
    for (size_t slash = folder.find(L'\\', 3); slash != std::wstring::npos; slash = folder.find(L'\\', slash + 1))
        CreateDirectoryW((L"\\\\?\\" + folder.substr(0, slash)).c_str(), nullptr);
    CreateDirectoryW(longFolder.c_str(), nullptr);
    CopyFileOrFail(FixturePath(L"cube.skvw"), longFolder + L"\\Cube.skvw");
    if (background == CLR_INVALID)
        return;
    WriteTextFile(longFolder + L"\\wp_data.ini", "[FONCOLOR]\nR=" + Bytes(background, 0) + "\nG=" +
                                                     Bytes(background, 8) + "\nB=" + Bytes(background, 16) + "\n");
}

// How the catalog and the registry name a mesh file: past MAX_PATH, in the
// long form.
std::wstring CatalogForm(const std::wstring& path)
{
    return path.size() < MAX_PATH - 12 ? path : L"\\\\?\\" + path;
}

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A top-level window of `processId` of the class `windowClass` that shows.
HWND ShownWindowOf(DWORD processId, const wchar_t* windowClass)
{
    struct Search {
        DWORD ProcessId;
        const wchar_t* Class;
        HWND Found;
    } search = {processId, windowClass, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (owner == s->ProcessId && IsWindowVisible(window) && lstrcmpW(name, s->Class) == 0) {
                s->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        ASSERT_EQ(nullptr, FindWindowW(HostWindowClass, HostWindowTitle)) << "a Skyvane of another test still runs";
        folder_ = MakeInstallFolder(L"command-line", {});
        WritePackage(Wallpaper(L"A"), ColourA);
        WritePackage(Wallpaper(L"B"), ColourB);
        WritePackage(Wallpaper(L"C"), ColourC);
        // Where the user's prompt is: relative paths are taken from here.
        here_ = MakeScratchFolder(L"command-prompt");
        away_ = here_ + L"\\My Wallpapers\\Wälder 森";
        WritePackage(away_, ColourAway);
    }
    void TearDown() override
    {
        SkyvaneProcess left;
        if (left.AttachToRunning()) {
            EXPECT_EQ(0u, left.ExitThroughMenu(20000)) << "a Skyvane left running ends through its exit";
        }
        program_.Kill();
    }

    std::wstring Wallpaper(const std::wstring& name) const { return folder_ + L"\\Wallpapers\\" + name; }
    std::wstring Mesh(const std::wstring& package) const { return CatalogForm(package + L"\\Cube.skvw"); }

    // Skyvane started switched off, as at logon, and its start over.
    void StartSwitchedOffAndWait()
    {
        ASSERT_TRUE(PaintScreen(SwitchedOffMarker));
        ASSERT_NE(nullptr, StartSwitchedOff(program_, boxes_, folder_));
        ASSERT_TRUE(program_.WaitUntilStarted(30000)) << "running: " << program_.Running();
    }

    ProgramRun Com(const std::wstring& arguments) { return RunToEnd(folder_ + L"\\Skyvane.com", here_, arguments); }
    ProgramRun Exe(const std::wstring& arguments) { return RunToEnd(folder_ + L"\\Skyvane.exe", here_, arguments); }

    std::string Status()
    {
        const ProgramRun run = Com(L"--status");
        EXPECT_EQ(0u, run.ExitCode) << run.Error;
        return run.Output;
    }

    // The wallpaper the status line names, the one stored, and the one on
    // the screen are all `package`'s.
    void ExpectShown(const std::wstring& package, COLORREF colour, const char* what)
    {
        EXPECT_EQ(Mesh(package), RegistryText(ProgramKey, L"PathToLastWp")) << what;
        EXPECT_TRUE(Contains(Status(), "wallpaper=\"" + AsUtf8(Mesh(package)) + "\"")) << what << ": " << Status();
        EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), colour, PictureTimeout))
            << what << ": got " << std::hex << ScreenPixel(ScreenCorner()) << ", wanted " << colour;
    }

    std::wstring folder_;
    std::wstring here_;
    std::wstring away_;
    SkyvaneProcess program_;
    MessageBoxWatcher boxes_{static_cast<DWORD>(-1)};
};

// Without a running Skyvane the verbs that need one say so with exit code
// 1 and start nothing; bad arguments and paths that are not wallpapers get
// exit code 2 before anything is looked for. Skyvane.exe gives the same
// codes and prints nothing.
TEST_F(CommandLine, ExitCodesWithoutARunningSkyvaneAndForBadInput)
{
    WriteTextFile(here_ + L"\\notes.skvw", "not a DirectX file");
    CreateDirectoryW((here_ + L"\\Empty").c_str(), nullptr);
    const struct {
        std::wstring Arguments;
        DWORD ExitCode;
    } cases[] = {
        {L"--next", 1},
        {L"--previous", 1},
        {L"--off", 1},
        {L"--toggle", 1},
        {L"--screenshot", 1},
        {L"--screenshot shot.png", 1},
        {L"--camera next", 1},
        {L"--options", 1},
        {L"--menu", 1},
        {L"--exit", 1},
        {L"--status", 1},
        {L"--bogus", 2},
        {L"--wallpaper", 2},
        {L"--camera", 2},
        {L"--camera previous", 2},
        {L"--next --previous", 2},
        {L"--status now", 2},
        {L"--wallpaper \"" + here_ + L"\\Missing\"", 2},
        {L"--wallpaper Missing", 2},
        {L"--wallpaper notes.skvw", 2},
        {L"--wallpaper Empty", 2},
        {L"--screenshot \"No Such Folder\\shot.png\"", 2},
    };
    MessageBoxWatcher boxes;
    for (const auto& c : cases) {
        const ProgramRun com = Com(c.Arguments);
        EXPECT_EQ(c.ExitCode, com.ExitCode) << "Skyvane.com " << AsUtf8(c.Arguments) << ": " << com.Error;
        EXPECT_EQ("", com.Output) << AsUtf8(c.Arguments);
        EXPECT_TRUE(Contains(com.Error, "skyvane: ")) << AsUtf8(c.Arguments) << ": says why on standard error";
        const ProgramRun exe = Exe(c.Arguments);
        EXPECT_EQ(c.ExitCode, exe.ExitCode) << "Skyvane.exe " << AsUtf8(c.Arguments);
        EXPECT_EQ("", exe.Output + exe.Error) << "Skyvane.exe " << AsUtf8(c.Arguments) << " prints nothing";
        EXPECT_EQ(nullptr, FindWindowW(HostWindowClass, HostWindowTitle)) << AsUtf8(c.Arguments) << " started Skyvane";
    }
    EXPECT_TRUE(Contains(Com(L"--status").Error, "Skyvane is not running"));
    EXPECT_TRUE(Contains(Com(L"--nxt").Error, "unknown verb '--nxt'"));
    EXPECT_TRUE(Contains(Com(L"--wallpaper notes.skvw").Error, "not a wallpaper: notes.skvw"));
    EXPECT_TRUE(boxes.Seen().empty()) << "no box from a verb: " << Narrow(boxes.Seen()[0].Text);
    EXPECT_FALSE(RegistryValueExists(ProgramKey, L"Path")) << "nothing of Skyvane ran";
}

// The help: on standard output from Skyvane.com (also for "/?"), in a box
// from Skyvane.exe, which has no console.
TEST_F(CommandLine, HelpListsTheVerbs)
{
    for (const wchar_t* asked : {L"--help", L"/?"}) {
        const ProgramRun help = Com(asked);
        EXPECT_EQ(0u, help.ExitCode) << Narrow(asked);
        for (const char* verb : {"--wallpaper PATH", "--next", "--previous", "--off", "--on", "--toggle",
                                 "--screenshot [FILE]", "--camera next", "--options", "--menu", "--exit", "--status"})
            EXPECT_TRUE(Contains(help.Output, std::string("skyvane ") + verb)) << verb << " in\n" << help.Output;
        EXPECT_TRUE(Contains(help.Output, "Exit codes: 0 done, 1 Skyvane is not running")) << help.Output;
        EXPECT_TRUE(Contains(help.Output, "\r\n")) << "lines end as Windows ends them";
    }
    MessageBoxWatcher boxes;
    const ProgramRun exe = Exe(L"--help");
    EXPECT_EQ(0u, exe.ExitCode);
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Skyvane", Narrow(boxes.Seen()[0].Caption));
    EXPECT_NE(std::wstring::npos, boxes.Seen()[0].Text.find(L"skyvane --wallpaper PATH"));
}

// Switching wallpapers: by path from anywhere (a package folder with blanks
// and letters past ASCII in its name, or a mesh file), and through the
// catalog in the automatic change's order. Each is stored as the last
// wallpaper at once and shows on the screen.
TEST_F(CommandLine, WallpapersByPathAndThroughTheCatalog)
{
    StartSwitchedOffAndWait();
    EXPECT_TRUE(Contains(Status(), "state=off")) << Status();

    ProgramRun run = Com(L"--on");
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), ColourA, PictureTimeout))
        << "the first wallpaper of the catalog; got " << std::hex << ScreenPixel(ScreenCorner());
    EXPECT_TRUE(Contains(Status(), "state=running")) << Status();

    run = Com(L"--wallpaper \"My Wallpapers\\Wälder 森\"");
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    EXPECT_EQ("", run.Output + run.Error);
    ExpectShown(away_, ColourAway, "a package folder given relative to the prompt's folder");

    run = Com(L"--wallpaper " + Quoted(Wallpaper(L"B") + L"\\Cube.skvw"));
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    ExpectShown(Wallpaper(L"B"), ColourB, "a mesh file by its full path");

    const struct {
        const wchar_t* Arguments;
        const wchar_t* Package;
        COLORREF Colour;
    } walk[] = {
        {L"--next", L"C", ColourC},
        {L"--next", L"A", ColourA},  // round to the first
        {L"--previous", L"C", ColourC},
        {L"--previous", L"B", ColourB},
    };
    for (const auto& step : walk) {
        run = Com(step.Arguments);
        EXPECT_EQ(0u, run.ExitCode) << Narrow(step.Arguments) << ": " << run.Error;
        ExpectShown(Wallpaper(step.Package), step.Colour, Narrow(step.Arguments).c_str());
    }

    // Skyvane.exe, as a shortcut key runs it: the same, and nothing printed.
    run = Exe(L"--next");
    EXPECT_EQ(0u, run.ExitCode);
    EXPECT_EQ("", run.Output + run.Error);
    ExpectShown(Wallpaper(L"C"), ColourC, "Skyvane.exe --next");
    EXPECT_TRUE(boxes_.Seen().empty()) << Narrow(boxes_.Seen()[0].Text);

    // A mesh file that does not load is refused with the reason, and no box
    // waits for the user while the command waits for its answer; the
    // wallpaper before stays.
    WriteTextFile(here_ + L"\\broken.skvw", "xof 0303txt 0032\nMesh {\n 3;\n garbage");
    run = Com(L"--wallpaper broken.skvw");
    EXPECT_EQ(3u, run.ExitCode) << run.Error;
    EXPECT_TRUE(Contains(run.Error, "the wallpaper could not be loaded: " + AsUtf8(here_) + "\\broken.skvw"))
        << run.Error;
    ExpectShown(Wallpaper(L"C"), ColourC, "after a mesh that does not load");
    EXPECT_TRUE(program_.Running());
    EXPECT_TRUE(boxes_.Seen().empty()) << "a box while the command waited: " << Narrow(boxes_.Seen()[0].Text);
}

// Switched off and on, screenshots, the camera and the status line.
TEST_F(CommandLine, SwitchingScreenshotsCameraAndStatus)
{
    StartSwitchedOffAndWait();

    // Switched off there is no frame and no camera to move.
    ProgramRun run = Com(L"--screenshot");
    EXPECT_EQ(3u, run.ExitCode);
    EXPECT_TRUE(Contains(run.Error, "switched off")) << run.Error;
    EXPECT_EQ(3u, Com(L"--camera next").ExitCode);
    EXPECT_EQ(0u, Com(L"--off").ExitCode) << "off already: done";

    EXPECT_EQ(0u, Com(L"--toggle").ExitCode);
    EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), ColourA, PictureTimeout));
    const std::string status = Status();
    EXPECT_TRUE(Contains(status, "state=running wallpaper=\"" + AsUtf8(Mesh(Wallpaper(L"A"))) + "\" stop="))
        << status;
    EXPECT_TRUE(Contains(status, " layer=classic monitors=" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                                     std::to_string(GetSystemMetrics(SM_CYSCREEN)) + "+0+0\r\n"))
        << status;
    EXPECT_EQ(0u, Com(L"--on").ExitCode) << "on already: done";

    // A screenshot to a file named by the user, in the format its name says.
    run = Com(L"--screenshot \"shots here\\frame one.png\"");
    EXPECT_EQ(2u, run.ExitCode) << "no such folder yet";
    CreateDirectoryW((here_ + L"\\shots here").c_str(), nullptr);
    run = Com(L"--screenshot \"shots here\\frame one.png\"");
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    const std::wstring named = here_ + L"\\shots here\\frame one.png";
    EXPECT_EQ(AsUtf8(named) + "\r\n", run.Output);
    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(S_OK, D3DXGetImageInfoFromFileW(named.c_str(), &info));
    EXPECT_EQ(D3DXIFF_PNG, info.ImageFileFormat);
    EXPECT_EQ(static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)), info.Width);
    EXPECT_EQ(static_cast<UINT>(GetSystemMetrics(SM_CYSCREEN)), info.Height);

    // Only a picture's name, never over a file that is not a picture, never
    // a device: refused, and nothing written.
    WriteTextFile(here_ + L"\\shots here\\letter.png", "Dear Ana");
    const struct {
        const wchar_t* Arguments;
        const char* Says;
    } refused[] = {
        {L"--screenshot \"shots here\\frame.txt\"", "a .jpg, .jpeg, .png or .bmp file"},
        {L"--screenshot \"shots here\\letter.png\"", "not a picture is never replaced"},
        {L"--screenshot \"shots here\\nul.png\"", ""},
        {L"--screenshot \\\\.\\NUL", ""},
    };
    for (const auto& c : refused) {
        run = Com(c.Arguments);
        EXPECT_NE(0u, run.ExitCode) << Narrow(c.Arguments);
        EXPECT_TRUE(Contains(run.Error, c.Says)) << Narrow(c.Arguments) << ": " << run.Error;
        EXPECT_EQ("", run.Output) << Narrow(c.Arguments);
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((here_ + L"\\shots here\\frame.txt").c_str()));
    EXPECT_EQ("Dear Ana", ReadFileBytes(here_ + L"\\shots here\\letter.png"));

    // Without a name: numbered in the screenshots folder, as the menu does.
    run = Com(L"--screenshot");
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    ASSERT_TRUE(Contains(run.Output, "\\Skyvane\\Screenshots\\Screen_")) << run.Output;
    std::wstring numbered(run.Output.begin(), run.Output.end() - 2);
    ASSERT_EQ(S_OK, D3DXGetImageInfoFromFileW(numbered.c_str(), &info)) << run.Output;
    EXPECT_EQ(D3DXIFF_JPG, info.ImageFileFormat);
    DeleteFileW(numbered.c_str());

    // The camera sets off for the next stop, as the tray's middle click.
    const auto stop = [&] {
        const std::string line = Status();
        const size_t at = line.find(" stop=");
        return at == std::string::npos ? std::string("?") : line.substr(at + 6, line.find(' ', at + 6) - at - 6);
    };
    const std::string before = stop();
    EXPECT_EQ(0u, Com(L"--camera next").ExitCode);
    EXPECT_TRUE(WaitFor([&] { return stop() != before; }, 10000)) << "still at stop " << before;

    // Switched off and on again through each verb.
    EXPECT_EQ(0u, Com(L"--off").ExitCode);
    EXPECT_TRUE(Contains(Status(), "state=off")) << Status();
    EXPECT_EQ(0u, Com(L"--on").ExitCode);
    EXPECT_TRUE(Contains(Status(), "state=running")) << Status();
    EXPECT_EQ(0u, Com(L"--toggle").ExitCode);
    EXPECT_TRUE(Contains(Status(), "state=off")) << Status();
    EXPECT_EQ(0u, Exe(L"--toggle").ExitCode);
    EXPECT_TRUE(Contains(Status(), "state=running")) << Status();
    EXPECT_TRUE(program_.Running());
    EXPECT_TRUE(boxes_.Seen().empty()) << Narrow(boxes_.Seen()[0].Text);
}

// The options dialog and the tray menu open as from the tray; "--exit"
// ends the program through its own exit, and is done once it has ended.
TEST_F(CommandLine, OptionsMenuAndExit)
{
    StartSwitchedOffAndWait();
    EXPECT_EQ(0u, Com(L"--on").ExitCode);

    EXPECT_EQ(0u, Com(L"--options").ExitCode);
    HWND options = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (options = ShownWindowOf(program_.Id(), L"#32770")) != nullptr; }, 10000))
        << "no options dialog";
    if (options != nullptr) {
        PostMessageW(options, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return ShownWindowOf(program_.Id(), L"#32770") == nullptr; }, 10000));
    }

    EXPECT_EQ(0u, Com(L"--menu").ExitCode);
    HWND menu = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (menu = ShownWindowOf(program_.Id(), L"#32768")) != nullptr; }, 10000))
        << "no tray menu";
    if (menu != nullptr) {
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_TRUE(WaitFor([&] { return ShownWindowOf(program_.Id(), L"#32768") == nullptr; }, 10000));
    }
    EXPECT_TRUE(Contains(Status(), "state=running")) << "answers again once the menu is gone";

    // Ended also while its menu is open, which runs a loop of its own.
    EXPECT_EQ(0u, Com(L"--menu").ExitCode);
    EXPECT_TRUE(WaitFor([&] { return ShownWindowOf(program_.Id(), L"#32768") != nullptr; }, 10000))
        << "no tray menu the second time";
    const ProgramRun exit = Com(L"--exit");
    EXPECT_EQ(0u, exit.ExitCode) << exit.Error;
    EXPECT_EQ(0u, program_.WaitForExit(0)) << "ended, with code 0, when --exit returned";
    EXPECT_EQ(1u, Com(L"--status").ExitCode);
    EXPECT_TRUE(boxes_.Seen().empty()) << Narrow(boxes_.Seen()[0].Text);
}

// "--wallpaper" and "--on" start Skyvane when it is not running, from the
// install folder beside the command; the command returns once it is done,
// holding none of the caller's pipes. Skyvane.com with one of the old
// starts starts Skyvane.exe with it.
TEST_F(CommandLine, WallpaperAndOnStartSkyvane)
{
    ASSERT_TRUE(PaintScreen(SwitchedOffMarker));
    ProgramRun run = Com(L"--wallpaper " + Quoted(Wallpaper(L"B")));
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    SkyvaneProcess started;
    ASSERT_TRUE(started.AttachToRunning()) << "no Skyvane was started";
    ExpectShown(Wallpaper(L"B"), ColourB, "started for --wallpaper");
    EXPECT_TRUE(Contains(Status(), "state=running"));
    EXPECT_EQ(0u, Com(L"--exit").ExitCode);
    EXPECT_EQ(0u, started.WaitForExit(0));

    run = Exe(L"--on");
    EXPECT_EQ(0u, run.ExitCode);
    ASSERT_TRUE(started.AttachToRunning()) << "no Skyvane was started for --on";
    EXPECT_TRUE(Contains(Status(), "state=running wallpaper=\"" + AsUtf8(Mesh(Wallpaper(L"B"))))) << Status();
    EXPECT_EQ(0u, Exe(L"--exit").ExitCode);
    EXPECT_EQ(0u, started.WaitForExit(0));

    run = Com(L"-z");
    EXPECT_EQ(0u, run.ExitCode);
    ASSERT_TRUE(WaitFor([&] { return started.AttachToRunning(); }, 20000)) << "Skyvane.com -z started nothing";
    ASSERT_TRUE(started.WaitUntilStarted(30000));
    EXPECT_TRUE(Contains(Status(), "state=off")) << "started switched off: " << Status();
    EXPECT_EQ(0u, Com(L"--exit").ExitCode);
    EXPECT_EQ(0u, started.WaitForExit(0));
}

// A package whose folder's full path is 240 characters long: shown by
// path, and walked onto with "--next".
TEST_F(CommandLine, APackageWithA240CharacterPath)
{
    std::wstring deep = folder_ + L"\\Wallpapers\\D";
    while (deep.size() < 240) {
        const size_t room = 240 - deep.size() - 1;
        deep += L"\\" + std::wstring(room < 50 ? room : 50, L'l');
    }
    ASSERT_EQ(240u, deep.size());
    // A package's own files are looked up within 127 characters, so deep
    // a one has no descriptor: the cube shows on the default background.
    const COLORREF colourDeep = RGB(210, 210, 210);
    WritePackage(deep, CLR_INVALID);
    StartSwitchedOffAndWait();
    EXPECT_EQ(0u, Com(L"--on").ExitCode);

    ProgramRun run = Com(L"--wallpaper " + Quoted(deep));
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    ExpectShown(deep, colourDeep, "the long package by its folder");

    // The catalog lists A, B, C, then D's package.
    EXPECT_EQ(0u, Com(L"--wallpaper " + Quoted(Wallpaper(L"C"))).ExitCode);
    ExpectShown(Wallpaper(L"C"), ColourC, "C");
    run = Com(L"--next");
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    ExpectShown(deep, colourDeep, "--next onto the long package");
    EXPECT_EQ(0u, Com(L"--next").ExitCode);
    ExpectShown(Wallpaper(L"A"), ColourA, "--next from it, round to the first");
    EXPECT_TRUE(boxes_.Seen().empty()) << Narrow(boxes_.Seen()[0].Text);
}

// Messages that are not whole commands, sent by this process as any other
// program could: each is refused, and nothing changes.
TEST_F(CommandLine, MalformedMessagesChangeNothing)
{
    StartSwitchedOffAndWait();
    EXPECT_EQ(0u, Com(L"--on").ExitCode);
    ASSERT_TRUE(WaitForScreenPixel(ScreenCorner(), ColourA, PictureTimeout));
    const std::string before = Status();
    const std::wstring stored = RegistryText(ProgramKey, L"PathToLastWp");
    HWND host = program_.WaitForHostWindow(1000);
    ASSERT_NE(nullptr, host);
    HWND ours = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, ours);

    const std::wstring nul(1, L'\0');
    // The proof a program of this user reads, as Skyvane.com does.
    const std::wstring proof = RegistryText(CommandKey, L"Proof") + nul;
    ASSERT_EQ(65u, proof.size()) << AsUtf8(proof);
    const std::wstring exit = proof + L"--exit" + nul;
    const std::wstring elsewhere = proof + L"--wallpaper" + nul + Mesh(Wallpaper(L"B")) + nul;
    // A dozen times the limit; far more does not pass Wine's server at all.
    const std::wstring huge = proof + L"--wallpaper" + nul + L"C:\\" + std::wstring(MostCommandBytes * 6, L'a') + nul;
    const struct {
        const char* What;
        HWND Sender;
        ULONG_PTR Tag;
        const void* Data;
        DWORD Bytes;
        CommandStatus Expected;
    } cases[] = {
        {"no data", ours, CommandMessageTag, nullptr, 0, CommandStatus::Malformed},
        {"a wrong size: half a character more", ours, CommandMessageTag, exit.data(),
         static_cast<DWORD>(exit.size() * 2 + 1), CommandStatus::Malformed},
        {"a wrong size: the null cut off", ours, CommandMessageTag, exit.data(), static_cast<DWORD>(exit.size() * 2 - 2),
         CommandStatus::Malformed},
        {"no terminator", ours, CommandMessageTag, elsewhere.data(), static_cast<DWORD>(elsewhere.size() * 2 - 2),
         CommandStatus::Malformed},
        {"huge", ours, CommandMessageTag, huge.data(), static_cast<DWORD>(huge.size() * 2), CommandStatus::Malformed},
        {"another program's tag", ours, 0x1234, exit.data(), static_cast<DWORD>(exit.size() * 2),
         CommandStatus::Malformed},
    };
    for (const auto& c : cases) {
        COPYDATASTRUCT data = {c.Tag, c.Bytes, const_cast<void*>(c.Data)};
        DWORD_PTR result = 0;
        EXPECT_NE(0, SendMessageTimeoutW(host, WM_COPYDATA, reinterpret_cast<WPARAM>(c.Sender),
                                         reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000, &result))
            << c.What << ": no answer";
        EXPECT_EQ(static_cast<DWORD_PTR>(c.Expected), result) << c.What;
        EXPECT_TRUE(program_.Running()) << c.What;
        EXPECT_TRUE(program_.Answers(5000)) << c.What;
    }
    EXPECT_EQ(stored, RegistryText(ProgramKey, L"PathToLastWp"));
    EXPECT_EQ(before, Status()) << "the same state and wallpaper";
    EXPECT_TRUE(ScreenPixelStays(ScreenCorner(), ColourA, 500)) << "the same picture";

    // The same message made whole is taken: the refusals were the message's.
    COPYDATASTRUCT whole = {CommandMessageTag, static_cast<DWORD>(elsewhere.size() * 2),
                            const_cast<wchar_t*>(elsewhere.data())};
    DWORD_PTR result = 0;
    ASSERT_NE(0, SendMessageTimeoutW(host, WM_COPYDATA, reinterpret_cast<WPARAM>(ours),
                                     reinterpret_cast<LPARAM>(&whole), SMTO_NORMAL, 30000, &result));
    EXPECT_EQ(static_cast<DWORD_PTR>(CommandStatus::Done), result);
    ExpectShown(Wallpaper(L"B"), ColourB, "a whole message from this process");
    DestroyWindow(ours);
    EXPECT_TRUE(boxes_.Seen().empty()) << Narrow(boxes_.Seen()[0].Text);
}

// Any program may send the host window a message and name any window as
// its sender: only a command that carries this run's proof, which only the
// user's own programs can read, is taken. Each forged one here, sent from
// this process (another process than Skyvane's), is refused and changes
// nothing; Skyvane.com, reading the proof, still works.
TEST_F(CommandLine, ForgedSendersAreRefused)
{
    // A proof left from an earlier run counts for nothing in this one.
    const std::wstring earlier = L"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    SetRegistryText(CommandKey, L"Proof", earlier);
    StartSwitchedOffAndWait();
    EXPECT_EQ(0u, Com(L"--on").ExitCode);
    ASSERT_TRUE(WaitForScreenPixel(ScreenCorner(), ColourA, PictureTimeout));
    const std::string before = Status();
    HWND host = program_.WaitForHostWindow(1000);
    ASSERT_NE(nullptr, host);
    HWND ours = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, ours);

    const std::wstring proof = RegistryText(CommandKey, L"Proof");
    ASSERT_EQ(64u, proof.size()) << AsUtf8(proof);
    EXPECT_NE(earlier, proof) << "each run makes its own";
    std::wstring wrong = proof;
    wrong[10] = wrong[10] == L'0' ? L'1' : L'0';
    const std::wstring nul(1, L'\0');
    const std::wstring bare = L"--off" + nul;
    const std::wstring guessed = wrong + nul + L"--off" + nul;
    const std::wstring stale = earlier + nul + L"--off" + nul;
    const std::wstring empty = nul + L"--off" + nul;
    const struct {
        const char* What;
        HWND Sender;
        const std::wstring& Message;
    } cases[] = {
        {"no proof, naming Skyvane's own host window", host, bare},
        {"no proof, naming the desktop window", GetDesktopWindow(), bare},
        {"no proof, naming this process's window", ours, bare},
        {"no proof, naming no window", nullptr, bare},
        {"a wrong proof, naming Skyvane's own host window", host, guessed},
        {"an earlier run's proof", host, stale},
        {"an empty proof", ours, empty},
    };
    for (const auto& c : cases) {
        COPYDATASTRUCT data = {CommandMessageTag, static_cast<DWORD>(c.Message.size() * 2),
                               const_cast<wchar_t*>(c.Message.data())};
        DWORD_PTR result = 0;
        EXPECT_NE(0, SendMessageTimeoutW(host, WM_COPYDATA, reinterpret_cast<WPARAM>(c.Sender),
                                         reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000, &result))
            << c.What << ": no answer";
        EXPECT_EQ(static_cast<DWORD_PTR>(CommandStatus::NotOurs), result) << c.What;
        EXPECT_TRUE(program_.Answers(5000)) << c.What;
    }
    EXPECT_EQ(before, Status()) << "still running, the same wallpaper";
    EXPECT_TRUE(ScreenPixelStays(ScreenCorner(), ColourA, 500)) << "the same picture";

    // Refused as Skyvane.com tells it, when its proof is not this run's.
    SetRegistryText(CommandKey, L"Proof", wrong);
    ProgramRun run = Com(L"--off");
    EXPECT_EQ(3u, run.ExitCode);
    EXPECT_TRUE(Contains(run.Error, "did not carry the proof of this desktop's user")) << run.Error;
    SetRegistryText(CommandKey, L"Proof", proof);
    EXPECT_EQ(before, Status());

    // The same command with the proof, named sender and all, is taken.
    const std::wstring proven = proof + nul + L"--off" + nul;
    COPYDATASTRUCT data = {CommandMessageTag, static_cast<DWORD>(proven.size() * 2),
                           const_cast<wchar_t*>(proven.data())};
    DWORD_PTR result = 0;
    ASSERT_NE(0, SendMessageTimeoutW(host, WM_COPYDATA, reinterpret_cast<WPARAM>(ours),
                                     reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000, &result));
    EXPECT_EQ(static_cast<DWORD_PTR>(CommandStatus::Done), result);
    EXPECT_TRUE(Contains(Status(), "state=off")) << Status();
    run = Com(L"--on");
    EXPECT_EQ(0u, run.ExitCode) << run.Error;
    EXPECT_TRUE(Contains(Status(), "state=running")) << Status();
    DestroyWindow(ours);
    EXPECT_TRUE(boxes_.Seen().empty()) << Narrow(boxes_.Seen()[0].Text);
}

// Each publish makes a new proof that a program of the user reads back;
// its volatile key leaves the program's own key as it was, where settings
// are kept across sign-outs: a key made on the way to a volatile one would
// be volatile too, and no lasting key could then be made under it.
TEST(CommandProof, PublishedBesideTheSettingsWhichLast)
{
    ClearSkyvaneRegistry();
    const std::wstring first = PublishNewCommandProof();
    ASSERT_EQ(64u, first.size());
    EXPECT_EQ(first, ReadCommandProof());
    const std::wstring second = PublishNewCommandProof();
    EXPECT_NE(first, second);
    EXPECT_EQ(second, ReadCommandProof());
    HKEY lasting = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, OptionsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_SET_VALUE, nullptr, &lasting, nullptr));
    if (lasting != nullptr)
        RegCloseKey(lasting);
    ClearSkyvaneRegistry();
}

// The proof's key is made with an access list that lets only this user in:
// not inherited, one entry, for the user of this process. (Wine keeps its
// own default list on registry keys, so the list is checked as made; only
// real Windows shows it on the key.)
TEST(CommandProof, TheKeysAccessNamesOnlyTheUser)
{
    UserOnlyAccess access;
    ASSERT_TRUE(MakeUserOnlyAccess(access));
    PSECURITY_DESCRIPTOR descriptor = &access.Descriptor;
    ASSERT_TRUE(IsValidSecurityDescriptor(descriptor));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_NE(0, control & SE_DACL_PROTECTED) << "nothing inherited from Software\\Skyvane";
    BOOL present = FALSE, defaulted = FALSE;
    PACL acl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted));
    ASSERT_TRUE(present && acl != nullptr) << "a null access list lets everyone in";
    ASSERT_EQ(1u, acl->AceCount);
    ACCESS_ALLOWED_ACE* entry = nullptr;
    ASSERT_TRUE(GetAce(acl, 0, reinterpret_cast<void**>(&entry)));
    EXPECT_EQ(ACCESS_ALLOWED_ACE_TYPE, entry->Header.AceType);
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
    CloseHandle(token);
    EXPECT_TRUE(EqualSid(&entry->SidStart, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid));
}

}  // namespace
