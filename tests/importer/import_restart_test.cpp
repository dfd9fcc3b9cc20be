// Importing while Skyvane runs: the importer ends it through its exit
// command and starts it again on the new wallpaper, which it then shows,
// the first time from the wallpaper's first camera stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "render/camera_tour.h"
#include "resources/program_messages.h"
#include "tests/importer/import_support.h"
#include "settings/user_folders.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

// The background colour the importer gave the wallpaper in this package.
COLORREF PackageBackground(const std::wstring& package)
{
    const std::wstring descriptor = package + L"\\wp_data.ini";
    return RGB(GetPrivateProfileIntW(L"FONCOLOR", L"R", -1, descriptor.c_str()),
               GetPrivateProfileIntW(L"FONCOLOR", L"G", -1, descriptor.c_str()),
               GetPrivateProfileIntW(L"FONCOLOR", L"B", -1, descriptor.c_str()));
}

// Where the screen shows something other than the wallpaper's background,
// right of the stand-in shell's column of icons and above the captions.
struct ScreenBox {
    int Left = 0, Top = 0, Right = -1, Bottom = -1;
    int Width() const { return Right - Left + 1; }
};

ScreenBox ModelOnScreen(COLORREF background)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const RECT area = {width / 8, 0, width, CaptionRectFor(width, height).top};
    HDC screen = GetDC(nullptr);
    const std::vector<DWORD> pixels = ReadPixels(screen, area);
    ReleaseDC(nullptr, screen);
    ScreenBox box;
    box.Left = width;
    box.Top = height;
    const int columns = area.right - area.left;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const DWORD p = pixels[i];
        const int distance = std::abs(static_cast<int>(p >> 16 & 0xFF) - GetRValue(background)) +
                             std::abs(static_cast<int>(p >> 8 & 0xFF) - GetGValue(background)) +
                             std::abs(static_cast<int>(p & 0xFF) - GetBValue(background));
        if (distance <= 12)
            continue;
        const int x = area.left + static_cast<int>(i % columns), y = area.top + static_cast<int>(i / columns);
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
    }
    return box;
}

// The model once the picture has settled: the fade from the desktop that
// every start plays has flown out of view, and the frames have stayed the
// same for a second. False, with the box last seen, when it never settled.
bool SettledModelOnScreen(COLORREF background, ScreenBox& box)
{
    box = ModelOnScreen(background);
    int same = 0;
    return WaitFor(
        [&] {
            const ScreenBox now = ModelOnScreen(background);
            const bool unchanged = now.Left == box.Left && now.Top == box.Top && now.Right == box.Right &&
                                   now.Bottom == box.Bottom;
            same = unchanged ? same + 1 : 0;
            box = now;
            return same == 5;
        },
        20000, 200);
}

class ImportWithSkyvaneRunning : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        RemoveTree(UserWallpapersFolder());
        ASSERT_TRUE(shell_.Start());
        folder_ = MakeInstallFolder(L"import-running", {{L"cube.skvw", L"Cube\\Cube.skvw"}});
        CopyFileOrFail(ImporterExePath(), folder_ + L"\\SkyvaneImport.exe");
    }
    void TearDown() override
    {
        // The restarted program is no child of ours: end it as the user would.
        HWND host = FindWindowW(HostWindowClass, HostWindowTitle);
        if (host != nullptr) {
            DWORD id = 0;
            GetWindowThreadProcessId(host, &id);
            HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
            PostMessageW(host, WM_COMMAND, IDM_EXIT, 0);
            if (process != nullptr) {
                if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0)
                    TerminateProcess(process, 1);
                CloseHandle(process);
            }
        }
        program_.Kill();
        shell_.Stop();
        ClearSkyvaneRegistry();
        RemoveTree(UserWallpapersFolder());
    }

    StandInShell shell_;
    SkyvaneProcess program_;
    MessageBoxWatcher boxes_{static_cast<DWORD>(-1)};
    std::wstring folder_;
};

TEST_F(ImportWithSkyvaneRunning, SkyvaneStartsAgainOnTheNewWallpaperAndShowsIt)
{
    ASSERT_TRUE(program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""));
    boxes_.WatchProcess(program_.Id());
    ASSERT_TRUE(program_.WaitUntilStarted(30000));
    const std::wstring mesh = UserWallpapersFolder() + L"\\BoxTextured\\BoxTextured.skvw";

    const ImporterRun run = RunImporter(Quoted(TestModelPath(L"glTF2\\BoxTextured-glTF-Binary\\BoxTextured.glb")), 0,
                                        folder_ + L"\\SkyvaneImport.exe");
    ASSERT_EQ(0u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find("Skyvane has been started again on the new wallpaper")) << run.Output;
    EXPECT_EQ(0u, program_.WaitForExit(10000)) << "the first Skyvane ended through its exit command";
    EXPECT_EQ(Narrow(mesh), Narrow(RegistryText(ProgramKey, L"PathToLastWp")));

    HWND host = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (host = FindWindowW(HostWindowClass, HostWindowTitle)) != nullptr; }, 30000))
        << "Skyvane runs again";
    DWORD id = 0;
    GetWindowThreadProcessId(host, &id);
    EXPECT_NE(program_.Id(), id);

    const COLORREF background = PackageBackground(UserWallpapersFolder() + L"\\BoxTextured");
    ASSERT_NE(RGB(210, 210, 210), background) << "the imported wallpaper's colour is not the cube's";
    EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), background, 30000))
        << "the new wallpaper's background is on the screen";
    const POINT middle = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    EXPECT_NE(background, ScreenPixel(middle)) << "with the model in the middle";
    EXPECT_TRUE(boxes_.Seen().empty());
}

// The spheres of ClearCoatTest stand in a flat grid facing the front. A
// fresh install keeps its camera at the side (azimuth 0), where the grid is
// seen edge-on; the first picture of the new wallpaper is from its first
// stop all the same, and the start after that from the stored camera again.
TEST_F(ImportWithSkyvaneRunning, TheNewWallpaperIsFirstSeenFromItsFirstStopThenFromTheStoredCamera)
{
    ASSERT_TRUE(program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""));
    boxes_.WatchProcess(program_.Id());
    ASSERT_TRUE(program_.WaitUntilStarted(30000));
    ASSERT_EQ(L"0.0", RegistryText(OptionsKey, L"LastCamA")) << "the stored camera looks at the model's side";

    const ImporterRun run = RunImporter(Quoted(TestModelPath(L"glTF2\\ClearCoat-glTF\\ClearCoatTest.gltf")), 0,
                                        folder_ + L"\\SkyvaneImport.exe");
    ASSERT_EQ(0u, run.ExitCode) << run.Output;
    EXPECT_EQ(0u, program_.WaitForExit(10000));
    ASSERT_TRUE(PaintScreen(RGB(10, 60, 110))) << "so the new start's frames show as a change";
    SkyvaneProcess restarted;
    ASSERT_TRUE(WaitFor([&] { return restarted.AttachToRunning(); }, 30000)) << "Skyvane runs again";
    const COLORREF background = PackageBackground(UserWallpapersFolder() + L"\\ClearCoatTest");
    ASSERT_TRUE(WaitForScreenPixel(ScreenCorner(), background, 30000)) << "the new wallpaper is on the screen";
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    ScreenBox first;
    ASSERT_TRUE(SettledModelOnScreen(background, first)) << "the first picture settles";
    EXPECT_GE(first.Width(), screenWidth / 4) << "the grid of spheres from the front, not edge-on";

    // Ended as the user ends it, it keeps the first stop's camera; turned to
    // the side again, the next start shows the side.
    EXPECT_EQ(0u, restarted.ExitThroughMenu(20000));
    EXPECT_NEAR(1.5 * 3.14159265 + 3.14159265 / 6, _wtof(RegistryText(OptionsKey, L"LastCamA").c_str()), 0.01)
        << "the camera stored on the way out is the first stop's";
    SetRegistryText(OptionsKey, L"LastCamA", L"0.0");
    ASSERT_TRUE(PaintScreen(RGB(10, 60, 110))) << "so the next start's frames show as a change";
    SkyvaneProcess again;
    ASSERT_TRUE(again.Start(folder_ + L"\\Skyvane.exe", folder_, L""));
    ASSERT_TRUE(again.WaitUntilStarted(30000));
    ASSERT_TRUE(WaitForScreenPixel(ScreenCorner(), background, 30000));
    ScreenBox side;
    ASSERT_TRUE(SettledModelOnScreen(background, side)) << "the picture from the stored camera settles";
    EXPECT_GT(side.Width(), 0) << "the model is there";
    EXPECT_LT(side.Width(), first.Width() / 2) << "seen from the stored camera at its side: the first view was once";
    EXPECT_TRUE(boxes_.Seen().empty());
}

// Every file and folder under `root` with its size and last-write time.
std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>> TreeOf(const std::wstring& root)
{
    std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>> tree;
    ForEachEntry(root, [&](const FolderEntry& entry) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExW(entry.Path.c_str(), GetFileExInfoStandard, &data);
        const ULONGLONG written =
            (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        tree[entry.Path.substr(root.size())] = {entry.IsFolder ? 0 : entry.Size, written};
    });
    return tree;
}

// The top-level windows shown now.
std::set<HWND> ShownWindows()
{
    std::set<HWND> shown;
    EnumWindows(
        [](HWND window, LPARAM found) {
            if (IsWindowVisible(window))
                reinterpret_cast<std::set<HWND>*>(found)->insert(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// A standard user cannot write into Program Files; Wine lets everyone, so
// the install folder's tree is compared instead: a run that imports a
// model, opens the wallpaper folder, takes a screenshot, switches off and
// on and exits leaves it as it was. The imported wallpaper is the user's,
// listed and loaded from Documents\Skyvane\Wallpapers.
TEST_F(ImportWithSkyvaneRunning, NothingOfSkyvaneIsWrittenIntoItsInstallFolder)
{
    const auto before = TreeOf(folder_);
    const std::wstring screenshots = DocumentsFolder() + L"\\Skyvane\\Screenshots";
    RemoveTree(screenshots);
    ASSERT_TRUE(program_.Start(folder_ + L"\\Skyvane.exe", folder_, L""));
    boxes_.WatchProcess(program_.Id());
    ASSERT_TRUE(program_.WaitUntilStarted(30000));

    const ImporterRun run = RunImporter(Quoted(TestModelPath(L"glTF2\\BoxTextured-glTF-Binary\\BoxTextured.glb")), 0,
                                        folder_ + L"\\SkyvaneImport.exe");
    ASSERT_EQ(0u, run.ExitCode) << run.Output;
    const std::wstring mesh = UserWallpapersFolder() + L"\\BoxTextured\\BoxTextured.skvw";
    EXPECT_EQ(0u, program_.WaitForExit(10000));
    SkyvaneProcess restarted;
    ASSERT_TRUE(WaitFor([&] { return restarted.AttachToRunning(); }, 30000)) << "Skyvane runs again";
    boxes_.WatchProcess(restarted.Id());
    ASSERT_TRUE(restarted.WaitUntilStarted(30000));
    EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), PackageBackground(UserWallpapersFolder() + L"\\BoxTextured"), 30000))
        << "the user's new wallpaper is shown";
    HWND host = FindWindowW(HostWindowClass, HostWindowTitle);
    ASSERT_NE(nullptr, host);

    const std::set<HWND> windowsBefore = ShownWindows();
    SendMessageW(host, WM_COMMAND, IDM_OPEN_FOLDER, 0);
    SendMessageW(host, WM_COMMAND, IDM_SCREENSHOT, 0);
    EXPECT_TRUE(WaitFor([&] { return GetFileAttributesW((screenshots + L"\\Screen_1.jpg").c_str()) != INVALID_FILE_ATTRIBUTES; },
                        10000));
    SendMessageW(host, WM_COMMAND, IDM_SHUTDOWN, 0);
    EXPECT_TRUE(WaitFor([&] { return !shell_.LayeredAttributes().Layered; }, 20000)) << "switched off";
    SendMessageW(host, WM_COMMAND, IDM_SHUTDOWN, 0);
    EXPECT_TRUE(WaitFor([&] { return shell_.LayeredAttributes().Layered; }, 20000)) << "switched on again";
    EXPECT_EQ(0u, restarted.ExitThroughMenu(20000));
    EXPECT_EQ(Narrow(mesh), Narrow(RegistryText(ProgramKey, L"PathToLastWp")));
    // The file browser "Open folder" started, closed again.
    WaitFor([&] { return ShownWindows().size() > windowsBefore.size(); }, 5000);
    for (HWND window : ShownWindows())
        if (windowsBefore.count(window) == 0)
            PostMessageW(window, WM_CLOSE, 0, 0);

    const auto after = TreeOf(folder_);
    for (const auto& entry : after)
        EXPECT_TRUE(before.count(entry.first) != 0) << "written into the install folder: " << Narrow(entry.first);
    for (const auto& entry : before) {
        const auto now = after.find(entry.first);
        ASSERT_TRUE(now != after.end()) << "gone from the install folder: " << Narrow(entry.first);
        EXPECT_EQ(entry.second, now->second) << "changed in the install folder: " << Narrow(entry.first);
    }
    EXPECT_TRUE(boxes_.Seen().empty());
    RemoveTree(screenshots);
}

TEST(ImportWithoutSkyvane, PutsTheWallpaperInTheUsersFolderAndSaysWhereItIsInTheMenu)
{
    ClearSkyvaneRegistry();
    const std::wstring wallpapers = UserWallpapersFolder();
    RemoveTree(wallpapers);
    const std::wstring folder = MakeScratchFolder(L"import-alone");
    CopyFileOrFail(ImporterExePath(), folder + L"\\SkyvaneImport.exe");
    // A wallpaper of that name once ended a run: imported anew, it is not the same one.
    const std::wstring mesh = wallpapers + L"\\Wuson\\Wuson.skvw";
    SetRegistryText(L"Software\\Skyvane\\FailedWallpapers", mesh.c_str(), L"");
    const ImporterRun run = RunImporter(Quoted(TestModelPath(L"OBJ\\WusonOBJ.obj")) + L" --name Wuson", 0,
                                        folder + L"\\SkyvaneImport.exe");
    ASSERT_EQ(0u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos,
              run.Output.find("To show it, start Skyvane and pick \"My wallpapers\" > \"Wuson\" > \"Wuson\" in the "
                              "wallpaper menu"))
        << run.Output;
    EXPECT_FALSE(RegistryValueExists(ProgramKey, L"PathToLastWp")) << "a Skyvane not running is left as it is";
    EXPECT_TRUE(RegistryValueExists(L"Software\\Skyvane\\NewWallpapers", (wallpapers + L"\\Wuson\\Wuson.skvw").c_str()))
        << "but marked, so Skyvane first shows it from its first stop";
    EXPECT_FALSE(RegistryValueExists(L"Software\\Skyvane\\FailedWallpapers", mesh.c_str())) << "its old mark is gone";
    EXPECT_EQ((std::vector<std::wstring>{L"Wuson", L"Wuson\\Wuson.skvw", L"Wuson\\wp_data.ini"}), FolderListing(wallpapers));
    EXPECT_EQ(std::vector<std::wstring>{L"SkyvaneImport.exe"}, FolderListing(folder)) << "nothing beside the program";
    RemoveTree(wallpapers);
}

}  // namespace
