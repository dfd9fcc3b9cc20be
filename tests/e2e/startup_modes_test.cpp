// The real program started in each mode, seen from outside.
#include <gtest/gtest.h>

#include "resources/program_messages.h"
#include "settings/program_folder.h"
#include "settings/system_registration.h"
#include "settings/user_folders.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/program_in_process.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_paths.h"

namespace {

class StartupModes : public ::testing::Test {
protected:
    void SetUp() override { ClearSkyvaneRegistry(); }
    void TearDown() override { ClearSkyvaneRegistry(); }
};

TEST_F(StartupModes, AutostartWithoutInstallPathEndsSilently)
{
    const std::wstring folder = MakeInstallFolder(L"no-path", {{L"cube.skvw", L"Cube.skvw"}});
    for (const wchar_t* arguments : {L"-a", L"-z"}) {
        MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
        SkyvaneProcess program;
        ASSERT_TRUE(program.Start(folder + L"\\Skyvane.exe", folder, arguments));
        boxes.WatchProcess(program.Id());
        EXPECT_EQ(0u, program.WaitForExit(15000)) << Narrow(arguments);
        EXPECT_TRUE(boxes.Seen().empty()) << Narrow(arguments) << " showed a box";
        EXPECT_FALSE(RegistryValueExists(ProgramKey, L"Path")) << Narrow(arguments);
    }
}

TEST_F(StartupModes, DeviceFailureShowsTheErrorAndLeavesTheDesktopAlone)
{
    const std::wstring folder = MakeInstallFolder(L"no-device", {{L"cube.skvw", L"Cube.skvw"}});
    const DesktopNow before = CurrentDesktop();

    MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
    SkyvaneProcess program;
    {
        // The program inherits the fault switch: no device can be made.
        const DeviceFault fault(L"always");
        ASSERT_TRUE(program.Start(folder + L"\\Skyvane.exe", folder, L""));
    }
    boxes.WatchProcess(program.Id());
    EXPECT_EQ(0u, program.WaitForExit(30000));

    const std::vector<SeenMessageBox> seen = boxes.Seen();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("Notification", Narrow(seen[0].Caption));
    EXPECT_EQ("Failed to create device in Hardware mode,\nwill try to run application in Software mode.",
              Narrow(seen[0].Text));
    EXPECT_EQ("Notification", Narrow(seen[1].Caption));
    EXPECT_EQ(0u, seen[1].Text.find(L"Can't init Direct3D:\r\nerror code: ")) << Narrow(seen[1].Text);

    const DesktopNow after = CurrentDesktop();
    EXPECT_EQ(before.Colour, after.Colour);
    EXPECT_EQ(Narrow(before.Wallpaper), Narrow(after.Wallpaper));
    EXPECT_EQ("-16744320", Narrow(RegistryText(OptionsKey, L"FontColor"))) << "settings are saved on the way out";
}

// A wallpaper that cannot be loaded at start (its compressed mesh asks in
// its header for 4 GB, which the program refuses before allocating) is
// marked and left out, with no box: the start shows the next one that
// loads, or with none runs switched off over the desktop as the user has
// it. Either way the program runs and its menu is there.
TEST_F(StartupModes, AWallpaperThatCannotBeLoadedAtStartIsLeftOutWithoutABox)
{
    const WallpaperFile huge = {L"hostile\\mesh\\compressed-header-asks-4gb.x", L"A\\Huge.skvw"};
    const WallpaperFile cube = {L"cube.skvw", L"B\\Cube.skvw"};
    const struct {
        const wchar_t* Name;
        std::vector<WallpaperFile> Files;
        bool AnotherShown;
    } cases[] = {
        {L"start-unloadable-another", {huge, cube}, true},
        {L"start-unloadable-none", {huge}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.Name));
        ClearSkyvaneRegistry();
        const std::wstring folder = MakeInstallFolder(c.Name, c.Files);
        const std::wstring broken = folder + L"\\Wallpapers\\A\\Huge.skvw";
        SetRegistryText(ProgramKey, L"PathToLastWp", broken);
        ASSERT_TRUE(PaintScreen(SwitchedOffMarker));
        const DesktopNow before = CurrentDesktop();
        MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
        SkyvaneProcess program;
        ASSERT_TRUE(program.Start(folder + L"\\Skyvane.exe", folder, L""));
        boxes.WatchProcess(program.Id());
        ASSERT_TRUE(program.WaitUntilStarted(30000)) << "it runs";
        EXPECT_TRUE(RegistryValueExists(L"Software\\Skyvane\\FailedWallpapers", broken.c_str())) << "marked";
        if (c.AnotherShown) {
            EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), RGB(210, 210, 210), 15000))
                << "the other wallpaper's background reaches the screen";
        } else {
            EXPECT_TRUE(ScreenPixelStays(ScreenCorner(), SwitchedOffMarker, 1000)) << "nothing is drawn";
            const DesktopNow after = CurrentDesktop();
            EXPECT_EQ(before.Colour, after.Colour) << "the desktop is as the user has it";
            EXPECT_EQ(Narrow(before.Wallpaper), Narrow(after.Wallpaper));
        }
        EXPECT_TRUE(program.Running());
        EXPECT_EQ(0u, program.ExitThroughMenu(20000)) << "the menu is there";
        EXPECT_EQ(Narrow(c.AnotherShown ? folder + L"\\Wallpapers\\B\\Cube.skvw" : broken),
                  Narrow(RegistryText(ProgramKey, L"PathToLastWp")));
        EXPECT_TRUE(boxes.Seen().empty()) << "no box";
    }
}

// The user's Documents moved to a folder of more than 130 characters, its
// wallpaper folder holding links back up its own tree (made on the Unix
// side, where Wine shows them as a folder loop): the program is up within
// seconds, and what it writes lands under Documents\Skyvane by its own names.
TEST_F(StartupModes, ALongDocumentsFolderWithALoopOfLinksInItsWallpapers)
{
    const wchar_t ShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const std::wstring documents = FromUnixPath(SKYVANE_LONG_DOCUMENTS_UNIX);
    ASSERT_GT(documents.size(), 130u);
    ASSERT_NE(INVALID_FILE_ATTRIBUTES,
              GetFileAttributesW((documents + L"\\Skyvane\\Wallpapers\\Sea\\Back\\Sea\\Reef.skvw").c_str()))
        << "the loop is there as folders";
    const std::wstring product = documents + L"\\Skyvane";
    // Only what the program writes goes: the folder itself holds the loop.
    RemoveTree(product + L"\\Screenshots");
    DeleteFileW((product + L"\\Wallpaper.bmp").c_str());
    struct DocumentsMoved {
        const wchar_t* Key;
        std::wstring Original;
        ~DocumentsMoved()
        {
            if (Original == L"<missing>")
                DeleteRegistryValue(Key, L"Personal");
            else
                SetRegistryText(Key, L"Personal", Original);
        }
    } moved{ShellFolders, RegistryText(ShellFolders, L"Personal")};
    SetRegistryText(ShellFolders, L"Personal", documents);

    const std::wstring folder = MakeInstallFolder(L"long-documents", {{L"cube.skvw", L"Cube.skvw"}});
    MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
    SkyvaneProcess program;
    ASSERT_TRUE(program.Start(folder + L"\\Skyvane.exe", folder, L""));
    boxes.WatchProcess(program.Id());
    EXPECT_TRUE(program.WaitUntilStarted(20000)) << "up within seconds";
    const ProgramRun shot = RunToEnd(folder + L"\\Skyvane.com", folder, L"--screenshot");
    EXPECT_EQ(0u, shot.ExitCode) << shot.Output << shot.Error;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((product + L"\\Screenshots\\Screen_1.jpg").c_str()))
        << shot.Output;
    const ProgramRun off = RunToEnd(folder + L"\\Skyvane.com", folder, L"--off");
    EXPECT_EQ(0u, off.ExitCode) << off.Output << off.Error;
    EXPECT_EQ(Narrow(product + L"\\Wallpaper.bmp"), Narrow(CurrentDesktop().Wallpaper))
        << "the snapshot is the desktop's wallpaper, under its own name";
    EXPECT_EQ(0u, program.ExitThroughMenu(20000));
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(StartupModes, NoWallpaperShowsTheNoticeAndEnds)
{
    const std::wstring folder = MakeInstallFolder(L"no-wallpapers", {});
    RemoveTree(UserWallpapersFolder());
    MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
    SkyvaneProcess program;
    ASSERT_TRUE(program.Start(folder + L"\\Skyvane.exe", folder, L""));
    boxes.WatchProcess(program.Id());
    EXPECT_EQ(0u, program.WaitForExit(15000));
    const std::vector<SeenMessageBox> seen = boxes.Seen();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Notification", Narrow(seen[0].Caption));
    EXPECT_EQ("Sorry, You have not wallpapers.", Narrow(seen[0].Text));
    EXPECT_EQ(Narrow(folder), Narrow(RegistryText(ProgramKey, L"Path")));
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"ShutSlowDown")) << "no option is read or written";
}

// An install folder far longer than a short path: the first start stores it
// whole, the autostart entry holds it whole, and the program that entry
// starts at logon (from another working folder) finds its wallpapers there.
TEST_F(StartupModes, AnInstallFolderOf200CharactersStartsFromItsAutostartEntry)
{
    const std::wstring folder = MakeInstallFolder(ScratchFolderNameOfLength(L"long-install-", 200).c_str(), {{L"cube.skvw", L"Cube.skvw"}});
    ASSERT_EQ(200u, folder.size()) << Narrow(folder);

    {
        MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
        SkyvaneProcess first;
        ASSERT_TRUE(first.Start(folder + L"\\Skyvane.exe", folder, L""));
        boxes.WatchProcess(first.Id());
        ASSERT_TRUE(first.WaitUntilStarted(30000));
        EXPECT_EQ(Narrow(folder), Narrow(RegistryText(ProgramKey, L"Path"))) << "stored whole";
        EXPECT_EQ(0u, first.ExitThroughMenu(30000));
        for (const SeenMessageBox& box : boxes.Seen())
            ADD_FAILURE() << "a box: " << Narrow(box.Caption) << ": " << Narrow(box.Text);
    }

    // The entry as the options dialog writes it for the program of that folder.
    SetProgramFolder(folder);
    ASSERT_TRUE(SetAutostart(true, false));
    SetProgramFolder(L"");
    const std::wstring command = RegistryText(RunKeyPath, L"Skyvane");
    EXPECT_EQ(Narrow(L"\"" + folder + L"\\Skyvane.exe\" -z"), Narrow(command)) << "held whole";
    const size_t closing = command.find(L'"', 1);
    ASSERT_NE(std::wstring::npos, closing);

    DeleteRegistryValue(ProgramKey, L"PathToLastWp");
    MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
    SkyvaneProcess atLogon;
    ASSERT_TRUE(atLogon.Start(command.substr(1, closing - 1), L"C:\\", command.substr(closing + 2)));
    boxes.WatchProcess(atLogon.Id());
    ASSERT_TRUE(atLogon.WaitUntilStarted(30000)) << "started from its install folder";
    EXPECT_EQ(Narrow(folder + L"\\Wallpapers\\Cube.skvw"), Narrow(RegistryText(ProgramKey, L"PathToLastWp")))
        << "the wallpaper of its install folder";
    EXPECT_EQ(0u, atLogon.ExitThroughMenu(30000));
    for (const SeenMessageBox& box : boxes.Seen())
        ADD_FAILURE() << "a box: " << Narrow(box.Text);
    SetAutostart(false, true);
}

// Started as a scheduled task without "Start in", a launcher or `start ""
// "...\\Skyvane.exe"` start it: from a working folder of its own, here one
// that holds wallpapers of its own but no language files. The program finds
// its language files and wallpapers beside its executable, also in a folder
// of 200 characters, says nothing, and leaves the stored install folder as
// the installer wrote it (or, with none stored, stores its own).
TEST_F(StartupModes, StartedFromAnotherWorkingFolderItFindsItsOwnFiles)
{
    const std::wstring elsewhere = MakeScratchFolder(L"started-elsewhere");
    CreateDirectoryW((elsewhere + L"\\Wallpapers").c_str(), nullptr);
    CreateDirectoryW((elsewhere + L"\\Wallpapers\\Decoy").c_str(), nullptr);
    CopyFileOrFail(FixturePath(L"cube.skvw"), elsewhere + L"\\Wallpapers\\Decoy\\Cube.skvw");
    const std::vector<WallpaperFile> shipped = {{L"cube.skvw", L"A\\Cube.skvw"}, {L"cube.skvw", L"B\\Cube.skvw"}};
    const std::wstring usual = MakeInstallFolder(L"install-elsewhere", shipped);
    const std::wstring deep = MakeInstallFolder(ScratchFolderNameOfLength(L"deep-install-", 200).c_str(), shipped);
    ASSERT_EQ(200u, deep.size()) << Narrow(deep);

    const struct {
        const char* Name;
        std::wstring Folder;
        bool PathStored;
    } cases[] = {
        {"installed, started elsewhere", usual, true},
        {"nothing stored, started elsewhere", usual, false},
        {"installed in 200 characters, started elsewhere", deep, true},
    };
    for (const auto& c : cases) {
        ClearSkyvaneRegistry();
        RemoveTree(UserWallpapersFolder());
        if (c.PathStored)
            SetRegistryText(ProgramKey, L"Path", c.Folder);
        MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
        SkyvaneProcess program;
        ASSERT_TRUE(program.Start(c.Folder + L"\\Skyvane.exe", elsewhere, L"")) << c.Name;
        boxes.WatchProcess(program.Id());
        ASSERT_TRUE(program.WaitUntilStarted(30000)) << c.Name << ": running: " << program.Running();
        const std::wstring a = c.Folder + L"\\Wallpapers\\A\\Cube.skvw";
        const std::wstring b = c.Folder + L"\\Wallpapers\\B\\Cube.skvw";
        EXPECT_EQ(Narrow(a), Narrow(RegistryText(ProgramKey, L"PathToLastWp"))) << c.Name << ": the first shipped one";
        // The menu walked through holds the two shipped wallpapers and nothing else.
        for (const std::wstring& next : {b, a}) {
            const ProgramRun run = RunToEnd(c.Folder + L"\\Skyvane.com", elsewhere, L"--next");
            EXPECT_EQ(0u, run.ExitCode) << c.Name << ": " << run.Error;
            EXPECT_EQ(Narrow(next), Narrow(RegistryText(ProgramKey, L"PathToLastWp"))) << c.Name;
        }
        EXPECT_EQ(Narrow(c.Folder), Narrow(RegistryText(ProgramKey, L"Path"))) << c.Name;
        EXPECT_EQ(0u, program.ExitThroughMenu(30000)) << c.Name;
        EXPECT_EQ(Narrow(c.Folder), Narrow(RegistryText(ProgramKey, L"Path"))) << c.Name << ": after its exit";
        for (const SeenMessageBox& box : boxes.Seen())
            ADD_FAILURE() << c.Name << ": a box: " << Narrow(box.Caption) << ": " << Narrow(box.Text);
    }
}

TEST_F(StartupModes, ShutdownStartWaitsInTheTrayUntilExit)
{
    const auto off = StartSwitchedOffFresh(L"shutdown-start");
    ASSERT_NE(nullptr, off->Host);
    SkyvaneProcess& program = off->Program;
    ASSERT_TRUE(program.WaitUntilStarted(20000)) << "running: " << program.Running();
    // Started up and waiting in its loop, where a frame would come next:
    // give it time for a few before looking for one that must not come.
    EXPECT_TRUE(ScreenPixelStays(ScreenCorner(), SwitchedOffMarker, 1000))
        << "nothing is drawn in shutdown mode; got " << std::hex << ScreenPixel(ScreenCorner());
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(Narrow(off->Folder + L"\\Wallpapers\\Cube.skvw"), Narrow(RegistryText(ProgramKey, L"PathToLastWp")))
        << "the wallpapers were found through the stored install folder";
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));
    EXPECT_EQ("70", Narrow(RegistryText(OptionsKey, L"FontSize")));
    EXPECT_TRUE(off->Boxes.Seen().empty());
}

TEST_F(StartupModes, NormalStartRendersAndEndsOnCloseOrExit)
{
    const std::wstring folder = MakeInstallFolder(L"normal-start", {{L"cube.skvw", L"Cube.skvw"}});
    for (UINT way : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_COMMAND)}) {
        ClearSkyvaneRegistry();
        ASSERT_TRUE(PaintScreen(RGB(10, 60, 110)));
        MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
        SkyvaneProcess program;
        ASSERT_TRUE(program.Start(folder + L"\\Skyvane.exe", folder, L""));
        boxes.WatchProcess(program.Id());
        HWND host = program.WaitForHostWindow(20000);
        ASSERT_NE(nullptr, host);
        EXPECT_FALSE(IsWindowVisible(host)) << "the host window stays hidden";
        EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), RGB(210, 210, 210), 15000))
            << "the scene's background reaches the screen";
        PostMessageW(host, way, way == WM_COMMAND ? WPARAM{IDM_EXIT} : 0, 0);
        EXPECT_EQ(0u, program.WaitForExit(15000));
        EXPECT_EQ("-16744320", Narrow(RegistryText(OptionsKey, L"FontColor")));
        EXPECT_TRUE(boxes.Seen().empty());
    }
}

}  // namespace
