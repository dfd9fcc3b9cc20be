// The real program in the newer desktop layers, over the stand-in shells of
// Windows 10 and Windows 11 24H2, seen from outside: where its window goes in
// the shell's tree, and that the user's desktop is left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/program_messages.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

// The desktop colour each round starts from; ExpectUsersDesktop compares the desktop against it
// while the program runs, after it exits and after it is killed.
const COLORREF UserColour = RGB(30, 90, 150);
// While the program holds the desktop, the DesktopColour value under this key exists; after a
// clean exit or a kill the tests expect it gone.
const wchar_t RestoreKey[] = L"Software\\Skyvane\\Restore";

// A small picture of the user's, as the wallpaper before the program starts.
std::wstring WriteUserPicture()
{
    // A fresh scratch folder each call, so the wallpaper path is an ordinary file the test owns.
    const std::wstring path = MakeScratchFolder(L"newer-layers-picture") + L"\\Holiday.bmp";
    const int side = 4;
    // Each 24-bit row of 4 pixels is 12 bytes, already a multiple of 4, so the rows need no
    // padding.
    const DWORD rowBytes = side * 3;
    // The 54-byte header (14 file bytes plus a 40-byte info header) followed by 4 rows of 12
    // bytes, 102 bytes in all.
    std::string bytes(54 + rowBytes * side, '\0');
    // Writes `value` little-endian over `size` bytes, as the bitmap header fields require.
    auto put = [&](size_t at, DWORD value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size field, 102 here, then the pixel data offset of 54 and the info header size of
    // 40.
    put(2, static_cast<DWORD>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, side, 4);
    put(22, side, 4);
    // One plane and 24 bits per pixel; the positive height makes the rows bottom-up.
    put(26, 1, 2);
    put(28, 24, 2);
    // Every pixel byte holds the same value, so the picture is one flat colour.
    for (size_t i = 54; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0x80);
    WriteTextFile(path, bytes);
    return path;
}

// Filled by the two enumeration callbacks: windows owned by ProgramId that sit under a top-level
// window owned by ShellId.
struct WindowSearch {
    DWORD ShellId;
    DWORD ProgramId;
    std::vector<HWND> Found;
};

// Called for every descendant of a shell window, so program windows nested at any depth are
// collected; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectProgramChild(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->ProgramId)
        search->Found.push_back(window);
    return TRUE;
}

BOOL CALLBACK SearchShellWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->ShellId)
        EnumChildWindows(window, CollectProgramChild, lParam);
    return TRUE;
}

std::string ClassOf(HWND window)
{
    wchar_t name[64] = {};
    // The buffer of 64 matches the length passed, so a longer class name is cut rather than
    // overrun.
    GetClassNameW(window, name, 64);
    return Narrow(name);
}

// True when `lower` comes after `upper` among the top-level windows.
bool BelowInZOrder(HWND upper, HWND lower)
{
    // Walks the next-window chain from `upper`; false when `lower` is `upper` itself, lies above
    // it or is not in the same chain.
    for (HWND next = GetWindow(upper, GW_HWNDNEXT); next != nullptr; next = GetWindow(next, GW_HWNDNEXT)) {
        if (next == lower)
            return true;
    }
    return false;
}

SIZE BitmapSize(const std::wstring& path)
{
    // Sizes of 0 with LR_LOADFROMFILE load the file at its own width and height.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // A missing or unreadable snapshot gives 0 by 0, which then fails the screen-size checks.
    if (bitmap == nullptr)
        return {0, 0};
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    // The bitmap is freed as soon as its size is read; only the dimensions are returned.
    DeleteObject(bitmap);
    return {info.bmWidth, info.bmHeight};
}

// Each test runs once per newer layer, each round from a clean desktop.
class ProgramInNewerLayer : public ::testing::Test {
protected:
    // Finish runs here as well, so an ASSERT that leaves a round early still kills the program,
    // stops the shell and puts the desktop back; after a full run it follows the last round's own
    // Finish.
    void TearDown() override { Finish(); }
    void Prepare()
    {
        ClearSkyvaneRegistry();
        // The tiling value is removed before the picture becomes the wallpaper, so no earlier
        // round's setting carries over.
        DeleteRegistryValue(L"Control Panel\\Desktop", L"TileWallpaper");
        SetDesktopColour(UserColour);
        picture_ = WriteUserPicture();
        // SPIF_UPDATEINIFILE stores the wallpaper in the user profile, where CurrentDesktop is
        // read back from.
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(picture_.c_str()), SPIF_UPDATEINIFILE);
        // Removing the snapshot means ExpectSnapshotAsWallpaper cannot pass on a file left by an
        // earlier round.
        DeleteFileW(SnapshotPath().c_str());
        folder_ = MakeInstallFolder(L"newer-layers", {{L"cube.skvw", L"Cube\\Cube.skvw"}});
    }
    void Finish()
    {
        program_.Kill();
        shell_.Stop();
        SetDesktopColour(UserColour);
        // An empty path clears the wallpaper after each round.
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        ClearSkyvaneRegistry();
    }
    // The stand-in of `tree`, then the program with the layer forced, until
    // it has taken the desktop.
    HWND StartOver(const LayerCase& layer)
    {
        // Any start failure returns nullptr, which each test turns into an ASSERT naming the
        // layer.
        if (!shell_.Start({}, KeyedBackground::TakesClicks, layer.Tree))
            return nullptr;
        // Progman's extended style is taken before the program starts, as the baseline
        // ExpectUsersDesktop compares against.
        progManStyle_ = GetWindowLongPtrW(shell_.ProgMan(), GWL_EXSTYLE);
        // The layer's setting is written before the program starts.
        SetRegistryText(OptionsKey, L"DesktopLayer", layer.Setting);
        if (!program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""))
            return nullptr;
        // Message boxes are watched from the moment the process exists, so any box during start-up
        // is seen.
        boxes_.WatchProcess(program_.Id());
        // Waits up to 20 seconds; its result is what the tests pass around as the program's host
        // window.
        return program_.WaitUntilDesktopTaken(20000);
    }
    // Every window of the program inside the stand-in's windows.
    std::vector<HWND> ProgramWindowsInShell() const
    {
        WindowSearch search = {shell_.ProcessId(), program_.Id(), {}};
        EnumWindows(SearchShellWindow, reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }
    HWND ProgramWindowInShell() const
    {
        const std::vector<HWND> found = ProgramWindowsInShell();
        // nullptr both when none is found and when more than one is, so ExpectPlaced's first
        // ASSERT also catches a duplicate window.
        return found.size() == 1 ? found[0] : nullptr;
    }
    // Where the layer puts the program's window, checked from outside.
    void ExpectPlaced(const LayerCase& layer, HWND window)
    {
        ASSERT_NE(nullptr, window) << layer.Name << ": one window of the program in the shell's tree";
        EXPECT_EQ(Narrow(WallpaperWindowClass), ClassOf(window)) << layer.Name;
        EXPECT_TRUE(IsWindowVisible(window)) << layer.Name;
        EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) << layer.Name;
        RECT rect = {};
        GetWindowRect(window, &rect);
        EXPECT_EQ(0, rect.left) << layer.Name;
        EXPECT_EQ(0, rect.top) << layer.Name;
        // The window rectangle is in screen coordinates, so the right and bottom edges must equal
        // the primary screen's width and height.
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), rect.right) << layer.Name << ": the whole desktop wide";
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), rect.bottom) << layer.Name << ": the whole desktop high";
        HWND parent = GetParent(window);
        // On the Windows 10 tree the window goes into the WorkerW layer: a child of the shell's
        // worker window, ordered between the icon host and Progman.
        if (layer.Tree == ShellTreeKind::Windows10) {
            EXPECT_EQ(shell_.Worker(), parent) << layer.Name << ": in the empty WorkerW, got " << ClassOf(parent);
            // Progman and the icon host being different windows shows the split took place.
            EXPECT_NE(shell_.ProgMan(), shell_.IconHost()) << layer.Name << ": the shell was asked to split";
            EXPECT_TRUE(BelowInZOrder(shell_.IconHost(), parent)) << layer.Name << ": behind the icons";
            EXPECT_TRUE(BelowInZOrder(parent, shell_.ProgMan())) << layer.Name << ": in front of Progman";
        } else {
            // On the 24H2 tree the window is a layered child of Progman, directly after DefView in
            // the sibling order.
            EXPECT_EQ(shell_.ProgMan(), parent) << layer.Name << ": inside Progman, got " << ClassOf(parent);
            EXPECT_EQ(window, GetWindow(shell_.DefView(), GW_HWNDNEXT)) << layer.Name << ": just below the icons";
            EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) << layer.Name;
        }
    }
    void ExpectUsersDesktop(const char* when)
    {
        EXPECT_EQ(UserColour, CurrentDesktop().Colour) << when << ": the desktop colour";
        // Progman's extended style must match the value read before the program started, whatever
        // the layer did meanwhile.
        EXPECT_EQ(progManStyle_, GetWindowLongPtrW(shell_.ProgMan(), GWL_EXSTYLE)) << when << ": Progman's style";
        EXPECT_FALSE(GetWindowLongPtrW(shell_.ProgMan(), GWL_EXSTYLE) & WS_EX_LAYERED) << when;
    }
    void ExpectSnapshotAsWallpaper(const char* when)
    {
        const std::wstring wallpaper = CurrentDesktop().Wallpaper;
        // Compared without case, as Windows paths are; the wallpaper text is printed when it
        // differs.
        EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), wallpaper.c_str())) << when << ": " << Narrow(wallpaper);
        const SIZE size = BitmapSize(SnapshotPath());
        // The snapshot is checked by loading it, so a missing or broken file fails here too.
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), size.cx) << when << ": a frame of the device, the screen's size";
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), size.cy) << when;
    }

    StandInShell shell_;
    SkyvaneProcess program_;
    // Built with an id of all ones; StartOver hands it the real process id through WatchProcess
    // each round.
    MessageBoxWatcher boxes_{static_cast<DWORD>(-1)};
    std::wstring folder_;
    std::wstring picture_;
    LONG_PTR progManStyle_ = 0;
};

TEST_F(ProgramInNewerLayer, WindowGoesWhereTheLayerSaysAndExitLeavesOnlyTheSnapshot)
{
    // Rounds run one after another on a fresh desktop and shell; a failed ASSERT ends the whole
    // test and TearDown cleans up.
    for (const LayerCase& layer : NewerLayers) {
        Prepare();
        ASSERT_NE(nullptr, StartOver(layer)) << layer.Name;
        EXPECT_TRUE(shell_.WaitForLog("ProgMan", "0x052C", 5000)) << layer.Name << ": the shell was asked";
        ExpectPlaced(layer, ProgramWindowInShell());
        ExpectUsersDesktop(layer.Name);
        // While running, the user's picture must still be the wallpaper; only after exit does the
        // snapshot replace it.
        EXPECT_EQ(0, lstrcmpiW(picture_.c_str(), CurrentDesktop().Wallpaper.c_str()))
            << layer.Name << ": the user's picture stays the wallpaper while the scene runs";
        EXPECT_TRUE(RegistryValueExists(RestoreKey, L"DesktopColour")) << layer.Name << ": guarded meanwhile";

        // The exit must finish within 15 seconds with code 0.
        EXPECT_EQ(0u, program_.ExitThroughMenu(15000)) << layer.Name;
        EXPECT_TRUE(ProgramWindowsInShell().empty()) << layer.Name << ": nothing of the program left in the tree";
        ExpectUsersDesktop(layer.Name);
        // After exit the snapshot is expected as the wallpaper, at the screen's size.
        ExpectSnapshotAsWallpaper(layer.Name);
        EXPECT_FALSE(RegistryValueExists(RestoreKey, L"DesktopColour")) << layer.Name;
        EXPECT_TRUE(boxes_.Seen().empty()) << layer.Name;
        Finish();
    }
}

TEST_F(ProgramInNewerLayer, ShutdownModeTakesTheWindowAwayAndResumePutsItBack)
{
    for (const LayerCase& layer : NewerLayers) {
        Prepare();
        HWND host = StartOver(layer);
        ASSERT_NE(nullptr, host) << layer.Name;
        ASSERT_NE(nullptr, ProgramWindowInShell()) << layer.Name;

        // The same command twice: the first enters shutdown mode, the second resumes.
        PostMessageW(host, WM_COMMAND, IDM_SHUTDOWN, 0);
        ASSERT_TRUE(WaitFor([&] { return ProgramWindowsInShell().empty(); }, 15000))
            << layer.Name << ": the window goes with shutdown mode";
        // Waits for the program to respond again before checking the desktop.
        ASSERT_TRUE(program_.Answers(15000)) << layer.Name;
        ExpectUsersDesktop(layer.Name);
        ExpectSnapshotAsWallpaper(layer.Name);

        PostMessageW(host, WM_COMMAND, IDM_SHUTDOWN, 0);
        // After the resume, exactly one program window must be back in the tree.
        ASSERT_TRUE(WaitFor([&] { return ProgramWindowInShell() != nullptr; }, 15000)) << layer.Name << ": resumed";
        ASSERT_TRUE(program_.Answers(15000)) << layer.Name;
        ExpectPlaced(layer, ProgramWindowInShell());
        ExpectUsersDesktop(layer.Name);
        EXPECT_TRUE(boxes_.Seen().empty()) << layer.Name;
        Finish();
    }
}

TEST_F(ProgramInNewerLayer, KilledNothingOfItStaysInTheShellsTreeAndTheGuardLeavesTheUsersDesktop)
{
    for (const LayerCase& layer : NewerLayers) {
        Prepare();
        // A wallpaper style of the user's that the program never sets, checked after the kill to
        // show the guard left it alone.
        SetRegistryText(L"Control Panel\\Desktop", L"WallpaperStyle", L"6");
        ASSERT_NE(nullptr, StartOver(layer)) << layer.Name;
        ASSERT_NE(nullptr, ProgramWindowInShell()) << layer.Name;
        ASSERT_TRUE(RegistryValueExists(RestoreKey, L"DesktopColour")) << layer.Name;

        // A kill gives the program no chance to clean up; what follows must happen without it.
        program_.Kill();
        EXPECT_TRUE(WaitFor([&] { return ProgramWindowsInShell().empty(); }, 10000))
            << layer.Name << ": the program's window went with it";
        // The restore value disappearing shows something outside the killed process gave the
        // desktop back.
        EXPECT_TRUE(WaitFor([&] { return !RegistryValueExists(RestoreKey, L"DesktopColour"); }, 10000))
            << layer.Name << ": the guard gave the desktop back";
        ExpectUsersDesktop(layer.Name);
        EXPECT_EQ(0, lstrcmpiW(picture_.c_str(), CurrentDesktop().Wallpaper.c_str())) << layer.Name;
        EXPECT_EQ("6", Narrow(RegistryText(L"Control Panel\\Desktop", L"WallpaperStyle"))) << layer.Name;
        Finish();
    }
}

TEST_F(ProgramInNewerLayer, WhereCompositionCanBeSwitchedOffAutoKeepsTheClassicLayerOnEveryTree)
{
    // Wine's composition is off, as on Vista and 7 once the program asks.
    const LayerCase autoCases[] = {
        {"classic tree", ShellTreeKind::Classic, L"auto"},
        {"Windows 10 tree", ShellTreeKind::Windows10, L"auto"},
        {"24H2 tree", ShellTreeKind::Windows24H2, L"auto"},
        {"24H2 tree, unknown setting", ShellTreeKind::Windows24H2, L"fancy"},
    };
    // Every case here, the unknown setting included, expects the same result: Progman keyed and
    // layered, the desktop colour changed, no program window in the tree and no split.
    for (const LayerCase& layer : autoCases) {
        Prepare();
        ASSERT_NE(nullptr, StartOver(layer)) << layer.Name;
        EXPECT_TRUE(GetWindowLongPtrW(shell_.ProgMan(), GWL_EXSTYLE) & WS_EX_LAYERED) << layer.Name << ": keyed";
        EXPECT_EQ(RGB(0x22, 0x22, 0x22), CurrentDesktop().Colour) << layer.Name;
        EXPECT_TRUE(ProgramWindowsInShell().empty()) << layer.Name;
        // A timeout of 0 checks the log once, without waiting.
        EXPECT_FALSE(shell_.WaitForLog("ProgMan", "0x052C", 0)) << layer.Name << ": the tree is left as it is";
        EXPECT_EQ(shell_.ProgMan(), shell_.IconHost()) << layer.Name;
        EXPECT_EQ(0u, program_.ExitThroughMenu(15000)) << layer.Name;
        // After exit Progman's style and the desktop colour must be back to what they were before
        // the start.
        ExpectUsersDesktop(layer.Name);
        Finish();
    }
}

}  // namespace
