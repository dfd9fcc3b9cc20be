// Both programs on a computer without the DirectX End-User Runtime: the real
// processes, with Wine told that d3dx9_43.dll cannot be loaded.
#include <gtest/gtest.h>

#include <string>

#include "resources/program_messages.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/missing_dll.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/test_paths.h"

namespace {

bool SkyvaneWindowExists()
{
    return FindWindowW(HostWindowClass, HostWindowTitle) != nullptr;
}

class D3dxRuntime : public ::testing::Test {
protected:
    void SetUp() override { ClearSkyvaneRegistry(); }
    void TearDown() override { ClearSkyvaneRegistry(); }

    // Starts `program` without D3DX, answers its boxes with "No" and
    // returns them; the exit code goes to `exitCode`.
    std::vector<SeenMessageBox> RunWithoutD3dx(const std::wstring& program, const std::wstring& folder,
                                               const std::wstring& arguments, DWORD& exitCode)
    {
        const WithoutDll missing(L"d3dx9_43");
        MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
        boxes.AnswerWith(IDNO);
        SkyvaneProcess process;
        EXPECT_TRUE(process.Start(program, folder, arguments));
        boxes.WatchProcess(process.Id());
        exitCode = process.WaitForExit(30000);
        return boxes.Seen();
    }
};

void ExpectRuntimeBox(const std::vector<SeenMessageBox>& seen, const char* program)
{
    ASSERT_EQ(1u, seen.size()) << program;
    EXPECT_EQ(program, Narrow(seen[0].Caption));
    const std::string text = Narrow(seen[0].Text);
    EXPECT_EQ(0u, text.find(std::string(program) + " needs the DirectX End-User Runtime")) << text;
    EXPECT_NE(std::string::npos, text.find("d3dx9_43.dll")) << text;
    EXPECT_NE(std::string::npos, text.find("https://www.microsoft.com/download/details.aspx?id=35")) << text;
}

TEST_F(D3dxRuntime, SkyvaneNamesTheRuntimeAndLeavesTheDesktopAlone)
{
    const std::wstring folder = MakeInstallFolder(L"no-d3dx", {{L"cube.skvw", L"Cube.skvw"}});
    const DesktopNow before = CurrentDesktop();
    // A normal start, and the autostart into shutdown mode that runs at
    // every logon: both say what is missing.
    SetRegistryText(ProgramKey, L"Path", folder);
    for (const wchar_t* arguments : {L"", L"-z"}) {
        DWORD exitCode = STILL_ACTIVE;
        const std::vector<SeenMessageBox> seen =
            RunWithoutD3dx(folder + L"\\Skyvane.exe", folder, arguments, exitCode);
        EXPECT_EQ(0u, exitCode) << Narrow(arguments);
        ExpectRuntimeBox(seen, "Skyvane");
        EXPECT_FALSE(SkyvaneWindowExists());
    }
    const DesktopNow after = CurrentDesktop();
    EXPECT_EQ(before.Colour, after.Colour);
    EXPECT_EQ(Narrow(before.Wallpaper), Narrow(after.Wallpaper));
    // Nothing of the program ran: no settings were read or written.
    EXPECT_FALSE(RegistryValueExists(ProgramKey, L"PathToLastWp"));
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"ShutSlowDown"));
}

TEST_F(D3dxRuntime, ScreenSaverNamesTheRuntimeAndStartsNothing)
{
    const std::wstring folder = MakeInstallFolder(L"no-d3dx-saver", {{L"cube.skvw", L"Cube.skvw"}});
    // With the install folder known, the screen saver would otherwise start
    // Skyvane for the full screen.
    SetRegistryText(ProgramKey, L"Path", folder);
    const DesktopNow before = CurrentDesktop();
    DWORD exitCode = STILL_ACTIVE;
    const std::vector<SeenMessageBox> seen = RunWithoutD3dx(folder + L"\\Driftglass.scr", folder, L"/s", exitCode);
    EXPECT_EQ(0u, exitCode);
    ExpectRuntimeBox(seen, "Driftglass");
    EXPECT_FALSE(SkyvaneWindowExists());
    EXPECT_EQ(before.Colour, CurrentDesktop().Colour);
}

TEST_F(D3dxRuntime, ScreenSaverPreviewEndsWithoutABox)
{
    const std::wstring folder = MakeInstallFolder(L"no-d3dx-preview", {{L"cube.skvw", L"Cube.skvw"}});
    SetRegistryText(ProgramKey, L"Path", folder);
    // The display settings' preview box, here a window of the test.
    HWND box = CreateWindowExW(0, L"STATIC", L"preview box", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, box);
    DWORD exitCode = STILL_ACTIVE;
    const std::vector<SeenMessageBox> seen = RunWithoutD3dx(
        folder + L"\\Driftglass.scr", folder, L"/p " + std::to_wstring(reinterpret_cast<ULONG_PTR>(box)), exitCode);
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(seen.empty()) << "the preview would bring its box up every time the settings open";
    EXPECT_EQ(nullptr, FindWindowExW(box, nullptr, nullptr, nullptr)) << "nothing drawn into the preview box";
    DestroyWindow(box);
}

TEST(D3dxBinding, TheFirstCallOfEachFunctionGetsItsFloatsWhole)
{
    // A fresh process, so these are the first calls of their functions.
    SkyvaneProcess probe;
    ASSERT_TRUE(probe.Start(D3dxFirstCallProbePath(), MakeScratchFolder(L"d3dx-first-call"), L""));
    EXPECT_EQ(0u, probe.WaitForExit(30000)) << "a D3DX result differed from what its arguments give";
}

}  // namespace

