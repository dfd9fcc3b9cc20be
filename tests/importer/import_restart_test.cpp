// Importing while Skyvane runs: the importer ends it through its exit
// command and starts it again on the new wallpaper, which it then shows.
#include <gtest/gtest.h>

#include "resources/program_messages.h"
#include "tests/importer/import_support.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

class ImportWithSkyvaneRunning : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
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
    const std::wstring mesh = folder_ + L"\\Wallpapers\\Imported\\BoxTextured\\BoxTextured.skvw";

    const ImporterRun run =
        RunImporter(L"\"" + TestModelPath(L"glTF2\\BoxTextured-glTF-Binary\\BoxTextured.glb") + L"\"", 0,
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

    const std::wstring descriptor = folder_ + L"\\Wallpapers\\Imported\\BoxTextured\\wp_data.ini";
    const COLORREF background = RGB(GetPrivateProfileIntW(L"FONCOLOR", L"R", -1, descriptor.c_str()),
                                    GetPrivateProfileIntW(L"FONCOLOR", L"G", -1, descriptor.c_str()),
                                    GetPrivateProfileIntW(L"FONCOLOR", L"B", -1, descriptor.c_str()));
    ASSERT_NE(RGB(210, 210, 210), background) << "the imported wallpaper's colour is not the cube's";
    EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), background, 30000))
        << "the new wallpaper's background is on the screen";
    const POINT middle = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    EXPECT_NE(background, ScreenPixel(middle)) << "with the model in the middle";
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST(ImportWithoutSkyvane, SaysWhereTheWallpaperIsInTheMenu)
{
    ClearSkyvaneRegistry();
    const std::wstring folder = MakeScratchFolder(L"import-alone");
    CopyFileOrFail(ImporterExePath(), folder + L"\\SkyvaneImport.exe");
    const ImporterRun run = RunImporter(L"\"" + TestModelPath(L"OBJ\\WusonOBJ.obj") + L"\" --name Wuson", 0,
                                        folder + L"\\SkyvaneImport.exe");
    ASSERT_EQ(0u, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos,
              run.Output.find("To show it, start Skyvane and pick \"Imported\" > \"Wuson\" > \"Wuson\" in the wallpaper menu"))
        << run.Output;
    EXPECT_FALSE(RegistryValueExists(ProgramKey, L"PathToLastWp")) << "a Skyvane not running is left as it is";
    const std::vector<std::wstring> files = FolderListing(folder + L"\\Wallpapers");
    EXPECT_EQ((std::vector<std::wstring>{L"Imported", L"Imported\\Wuson", L"Imported\\Wuson\\Wuson.skvw",
                                         L"Imported\\Wuson\\wp_data.ini"}),
              files);
}

}  // namespace
