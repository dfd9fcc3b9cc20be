// The 64-bit installer and its uninstaller, run silently in a Wine prefix of
// their own (tools/installer_test.sh makes it), seen from the outside: files,
// registry, shortcuts, the running program, the desktop.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "resources/program_messages.h"
#include "tests/support/desktop_session.h"
#include "tests/support/missing_dll.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

// The program's uninstall entry, read under HKEY_LOCAL_MACHINE by MachineText and
// MachineValueExists.
const wchar_t UninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Skyvane";
const wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t DesktopKey[] = L"Control Panel\\Desktop";
// Clean sets this desktop colour before and after every test, and tests expect it back once the
// desktop is given back.
const COLORREF UserColour = RGB(40, 90, 140);

std::wstring InstallerPath()
{
    // The installer built for the test, its location given by a Unix-path macro.
    return FromUnixPath(SKYVANE_INSTALLER_UNIX);
}

std::wstring Payload(const wchar_t* relative)
{
    // The installer's own files before installation, so installed copies can be compared byte for
    // byte.
    return FromUnixPath(SKYVANE_PAYLOAD_UNIX) + L"\\" + relative;
}

std::wstring ShellFolder(int csidl)
{
    // The buffer starts zeroed, so a failed lookup yields an empty string.
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring InstallFolder()
{
    // The default install folder; a /D= switch puts the installation elsewhere.
    return ShellFolder(CSIDL_PROGRAM_FILES) + L"\\Skyvane";
}

std::wstring SystemFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetSystemDirectoryW(path, MAX_PATH);
    return path;
}

std::wstring StartMenuShortcut()
{
    // Shortcuts go under the common, all-users Start menu and desktop folders.
    return ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\Skyvane.lnk";
}

std::wstring DesktopShortcut()
{
    return ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Skyvane.lnk";
}

bool Exists(const std::wstring& path)
{
    // Any attributes count, so folders exist here as well as files.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string FileBytes(const std::wstring& path)
{
    // A file that cannot be opened reads as empty.
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool SameFile(const std::wstring& a, const std::wstring& b)
{
    const std::string first = FileBytes(a);
    // An empty first file never matches, so two missing files are not taken for the same file.
    return !first.empty() && first == FileBytes(b);
}

// The installer's log, written as UTF-16 with its byte-order mark.
std::wstring InstallLog()
{
    const std::string bytes = FileBytes(InstallFolder() + L"\\install.log");
    if (bytes.size() < 2)
        return L"";
    // The first two bytes, the byte-order mark, are skipped and the rest is read as UTF-16 units.
    // Fewer than two bytes give an empty log.
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / sizeof(wchar_t));
}

bool MachineValueExists(const wchar_t* key, const wchar_t* name)
{
    // Any value type counts, and no data is read.
    return RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::wstring MachineText(const wchar_t* key, const wchar_t* name)
{
    // Holds up to 1024 wide characters. A missing or non-string value gives "<missing>", so a
    // failure shows plainly in the expectation's message.
    wchar_t text[1024] = {};
    DWORD bytes = sizeof(text);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS)
        return L"<missing>";
    return text;
}

bool KeyExists(HKEY root, const wchar_t* key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// A program run to its end; its exit code, or STILL_ACTIVE after 5 minutes.
// `processId`, when given, gets the id it ran under.
DWORD Run(const std::wstring& exe, const std::wstring& arguments, DWORD* processId = nullptr)
{
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return GetLastError();
    CloseHandle(info.hThread);
    if (processId != nullptr)
        *processId = info.dwProcessId;
    DWORD code = STILL_ACTIVE;
    // Waits up to 300000 ms. On timeout the process is left running and STILL_ACTIVE is returned.
    if (WaitForSingleObject(info.hProcess, 300000) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return code;
}

// /S runs silently, and each of the four parts is set to yes or no: all on here, all off in
// NoParts.
const wchar_t AllParts[] = L"/S /AUTOSTART=yes /SCREENSAVER=yes /STARTMENU=yes /DESKTOP=yes";
const wchar_t NoParts[] = L"/S /AUTOSTART=no /SCREENSAVER=no /STARTMENU=no /DESKTOP=no";

DWORD Install(const wchar_t* parts = AllParts, DWORD* processId = nullptr)
{
    return Run(InstallerPath(), parts, processId);
}

// The id of the process that started the one with `processId`; 0 when
// that process is not found.
DWORD ParentOf(DWORD processId)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    DWORD parent = 0;
    // The snapshot is scanned to its end; if more than one entry matched, the last would win.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == processId)
            parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

// The uninstaller as Windows runs it copies itself away first; here a copy
// made beforehand, told where the installation is, so the run can be waited
// for and repeated.
std::wstring KeepUninstaller(const std::wstring& folder = InstallFolder())
{
    // Each call makes a fresh scratch folder and copies the installed Uninstall.exe into it.
    const std::wstring copy = MakeScratchFolder(L"uninstaller") + L"\\Uninstall.exe";
    CopyFileOrFail(folder + L"\\Uninstall.exe", copy);
    return copy;
}

DWORD Uninstall(const std::wstring& uninstaller, const std::wstring& folder = InstallFolder())
{
    // _?= tells the copied uninstaller which folder holds the installation.
    return Run(uninstaller, L"/S _?=" + folder);
}

// The version resource's product version of a file, "a.b.c.d".
std::wstring ProductVersion(const std::wstring& path)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return L"<none>";
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return L"<none>";
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length))
        return L"<none>";
    return std::to_wstring(HIWORD(info->dwProductVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwProductVersionMS)) +
           L"." + std::to_wstring(HIWORD(info->dwProductVersionLS)) + L"." +
           std::to_wstring(LOWORD(info->dwProductVersionLS));
}

// Ends whatever Skyvane runs, through its exit command.
void EndAnySkyvane()
{
    // Up to five rounds, each attaching to a running Skyvane and ending it through the menu with
    // 20 s to exit. It stops as soon as none is found.
    for (int i = 0; i < 5; ++i) {
        SkyvaneProcess running;
        if (!running.AttachToRunning())
            return;
        running.ExitThroughMenu(20000);
    }
}

class Installer : public ::testing::Test {
protected:
    // Cleaning both before and after keeps one test's leftovers, even a failed test's, out of the
    // next.
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    // Nothing of an earlier test left: no program, no installation, no
    // settings, the user's own desktop.
    void Clean()
    {
        EndAnySkyvane();
        // Uninstalls only when an installation's uninstaller is present, and runs a copy so the
        // run can be waited for.
        if (Exists(InstallFolder() + L"\\Uninstall.exe"))
            Uninstall(KeepUninstaller());
        ClearSkyvaneRegistry();
        DeleteRegistryValue(DesktopKey, L"SCRNSAVE.EXE");
        SetDesktopColour(UserColour);
        // An empty path removes the wallpaper, and SPIF_UPDATEINIFILE keeps that change in the
        // user's profile.
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        // The snapshot file that Skyvane leaves as the wallpaper is removed too.
        DeleteFileW(SnapshotPath().c_str());
    }
};

TEST_F(Installer, SilentInstallPutsEverythingInPlace)
{
    // Install returns the installer's own exit code, and 0 is success.
    ASSERT_EQ(0u, Install());
    const std::wstring folder = InstallFolder();

    // The programs, their data and the screen saver in the system folder.
    EXPECT_TRUE(SameFile(Payload(L"Skyvane.exe"), folder + L"\\Skyvane.exe"));
    EXPECT_TRUE(SameFile(Payload(L"Skyvane.com"), folder + L"\\Skyvane.com"));
    EXPECT_TRUE(SameFile(Payload(L"Driftglass.scr"), folder + L"\\Driftglass.scr"));
    EXPECT_TRUE(SameFile(Payload(L"Driftglass.scr"), SystemFolder() + L"\\Driftglass.scr"));
    for (const wchar_t* data : {L"Wallpapers\\Nature\\wp_data.ini", L"Wallpapers\\Nature\\FloatingIsle.skvw",
                                L"Wallpapers\\Coast\\wp_data.ini"})
        EXPECT_TRUE(SameFile(Payload(data), folder + L"\\" + data)) << Narrow(data);
    // ScrSsc and Lang are checked only for existence.
    EXPECT_TRUE(Exists(folder + L"\\ScrSsc"));
    EXPECT_TRUE(Exists(folder + L"\\Lang"));
    EXPECT_TRUE(Exists(folder + L"\\Uninstall.exe"));

    // One version everywhere: the programs, the installer, the entry.
    const std::wstring version = L"" SKYVANE_PRODUCT_VERSION;
    EXPECT_EQ(Narrow(version + L".0"), Narrow(ProductVersion(folder + L"\\Skyvane.exe")));
    EXPECT_EQ(Narrow(version + L".0"), Narrow(ProductVersion(folder + L"\\Skyvane.com")));
    EXPECT_EQ(Narrow(version + L".0"), Narrow(ProductVersion(SystemFolder() + L"\\Driftglass.scr")));
    EXPECT_EQ(Narrow(version + L".0"), Narrow(ProductVersion(InstallerPath())));

    // The user's values: where the program is, its first start.
    EXPECT_EQ(Narrow(folder), Narrow(RegistryText(ProgramKey, L"Path")));
    EXPECT_TRUE(RegistryValueExists(OptionsKey, L"FirstStart"));
    // ChangeCamPos reads 2 right after installing, and it is checked again after the tour.
    EXPECT_EQ("2", Narrow(RegistryText(OptionsKey, L"ChangeCamPos")));

    // The chosen parts as the options dialog writes them.
    EXPECT_EQ(Narrow(L"\"" + folder + L"\\Skyvane.exe\" -z"), Narrow(RegistryText(RunKey, L"Skyvane")));
    // The screen saver by the short path the system gives the installed file
    // (...\DRIFTG~1.SCR on Windows with 8.3 names; Wine makes up its own).
    wchar_t shortPath[MAX_PATH] = {};
    // GetShortPathNameW returns 0 on failure, so this also checks that the installed screen saver
    // exists.
    ASSERT_NE(0u, GetShortPathNameW((SystemFolder() + L"\\Driftglass.scr").c_str(), shortPath, MAX_PATH));
    EXPECT_EQ(Narrow(shortPath), Narrow(RegistryText(DesktopKey, L"SCRNSAVE.EXE")));
    wchar_t registeredLong[MAX_PATH] = {};
    // The registered path is turned back into its long form and compared without regard to case,
    // so the check holds whatever short name the system made up.
    GetLongPathNameW(RegistryText(DesktopKey, L"SCRNSAVE.EXE").c_str(), registeredLong, MAX_PATH);
    EXPECT_EQ(0, lstrcmpiW(registeredLong, (SystemFolder() + L"\\Driftglass.scr").c_str())) << "it names the installed file";
    EXPECT_EQ("1", Narrow(RegistryText(DesktopKey, L"ScreenSaveActive")));
    EXPECT_TRUE(Exists(StartMenuShortcut()));
    EXPECT_TRUE(Exists(DesktopShortcut()));

    const std::wstring log = InstallLog();
    // The log line ends with CR LF.
    EXPECT_NE(std::wstring::npos, log.find(L"Screen saver registered as " + std::wstring(shortPath) + L"\r\n"))
        << Narrow(log);

    // The entry in Apps / Programs and Features.
    EXPECT_EQ("Skyvane", Narrow(MachineText(UninstallKey, L"DisplayName")));
    // DisplayVersion carries the product version without the ".0".
    EXPECT_EQ(Narrow(version), Narrow(MachineText(UninstallKey, L"DisplayVersion")));
    EXPECT_EQ("Skyvane", Narrow(MachineText(UninstallKey, L"Publisher")));
    EXPECT_EQ(Narrow(folder + L"\\Skyvane.exe,0"), Narrow(MachineText(UninstallKey, L"DisplayIcon")));
    EXPECT_EQ(Narrow(folder), Narrow(MachineText(UninstallKey, L"InstallLocation")));
    EXPECT_EQ(Narrow(L"\"" + folder + L"\\Uninstall.exe\""), Narrow(MachineText(UninstallKey, L"UninstallString")));
    EXPECT_EQ(Narrow(L"\"" + folder + L"\\Uninstall.exe\" /S"),
              Narrow(MachineText(UninstallKey, L"QuietUninstallString")));
    // EstimatedSize must be a DWORD. It is compared in KiB against the two programs' sizes alone,
    // so it must count more than they do.
    DWORD sizeKb = 0;
    DWORD bytes = sizeof(sizeKb);
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_LOCAL_MACHINE, UninstallKey, L"EstimatedSize", RRF_RT_REG_DWORD,
                                          nullptr, &sizeKb, &bytes));
    const size_t programsKb = (FileBytes(folder + L"\\Skyvane.exe").size() + FileBytes(folder + L"\\Driftglass.scr").size()) / 1024;
    EXPECT_LT(programsKb, sizeKb) << "the size counts the programs and the wallpapers";

    EXPECT_NE(std::wstring::npos, log.find(L"The DirectX End-User Runtime is installed")) << Narrow(log);
}

TEST_F(Installer, PartsLeftOutAreNotWritten)
{
    // With every part off, the files and the program path are still written. The screen saver file
    // is copied; only its registration is left out.
    ASSERT_EQ(0u, Install(NoParts));
    EXPECT_TRUE(Exists(InstallFolder() + L"\\Skyvane.exe"));
    EXPECT_TRUE(Exists(SystemFolder() + L"\\Driftglass.scr")) << "there for the display settings to offer";
    EXPECT_FALSE(RegistryValueExists(RunKey, L"Skyvane"));
    EXPECT_FALSE(RegistryValueExists(DesktopKey, L"SCRNSAVE.EXE"));
    EXPECT_FALSE(Exists(StartMenuShortcut()));
    EXPECT_FALSE(Exists(DesktopShortcut()));
    EXPECT_EQ(Narrow(InstallFolder()), Narrow(RegistryText(ProgramKey, L"Path")));
}

TEST_F(Installer, InstalledSkyvaneStartsFromItsShortcutWithTheFirstStartTour)
{
    // The shell is started before installing so there is a desktop for the program to take. Its
    // LayeredAttributes show whether Skyvane holds the desktop.
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_EQ(0u, Install());

    SHELLEXECUTEINFOW launch = {};
    launch.cbSize = sizeof(launch);
    // SEE_MASK_NOCLOSEPROCESS asks for the process handle, which is closed at once when one comes
    // back. The program is found afterwards by attaching to it.
    launch.fMask = SEE_MASK_NOCLOSEPROCESS;
    const std::wstring shortcut = StartMenuShortcut();
    launch.lpFile = shortcut.c_str();
    launch.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteExW(&launch));
    if (launch.hProcess != nullptr)
        CloseHandle(launch.hProcess);

    SkyvaneProcess program;
    ASSERT_TRUE(WaitFor([&] { return program.AttachToRunning(); }, 30000)) << "no Skyvane window";
    ASSERT_TRUE(WaitFor([&] { return shell.LayeredAttributes().Layered; }, 30000)) << "the desktop never taken";
    // FirstStart is gone once the program has run its first start.
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"FirstStart")) << "the first start is taken";

    // The quick round ends in shutdown mode: the desktop is the user's again,
    // with the last frame, caption and all, as its wallpaper.
    ASSERT_TRUE(WaitFor([&] { return !shell.LayeredAttributes().Layered; }, 240000)) << "the tour never ended";
    EXPECT_TRUE(program.Running());
    // CurrentDesktop reads the colour and the wallpaper together.
    const DesktopNow desktop = CurrentDesktop();
    EXPECT_EQ(UserColour, desktop.Colour);
    EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), desktop.Wallpaper.c_str())) << Narrow(desktop.Wallpaper);

    EXPECT_EQ(0u, program.ExitThroughMenu(20000));
    EXPECT_EQ("2", Narrow(RegistryText(OptionsKey, L"ChangeCamPos")));
}

TEST_F(Installer, UpgradeEndsTheRunningSkyvaneAndStartsItAgain)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    DWORD installer = 0;
    // The installer's process id is stored here. The second Install below overwrites it with the
    // upgrade's id, which is the one checked against the parent.
    ASSERT_EQ(0u, Install(AllParts, &installer));
    // An earlier version, as far as the files go.
    WriteTextFile(InstallFolder() + L"\\Wallpapers\\Nature\\wp_data.ini", "[CAMERA]\n");

    SkyvaneProcess old;
    ASSERT_TRUE(old.Start(InstallFolder() + L"\\Skyvane.exe", InstallFolder(), L""));
    ASSERT_TRUE(old.WaitUntilStarted(60000));
    ASSERT_TRUE(WaitFor([&] { return shell.LayeredAttributes().Layered; }, 30000));

    ASSERT_EQ(0u, Install(AllParts, &installer));
    // Ended through its own exit command: a clean end, the desktop given
    // back, its settings saved.
    EXPECT_EQ(0u, old.WaitForExit(1000));
    EXPECT_TRUE(RegistryValueExists(OptionsKey, L"LastCamR")) << "the program saved its settings on the way out";
    // A fresh install writes FirstStart, but after the upgrade it is absent.
    EXPECT_FALSE(RegistryValueExists(OptionsKey, L"FirstStart")) << "an upgrade is not a first start";
    EXPECT_TRUE(SameFile(Payload(L"Wallpapers\\Nature\\wp_data.ini"),
                         InstallFolder() + L"\\Wallpapers\\Nature\\wp_data.ini"));
    EXPECT_TRUE(SameFile(Payload(L"Skyvane.exe"), InstallFolder() + L"\\Skyvane.exe"));

    // And running again, a new process from the install folder.
    SkyvaneProcess again;
    ASSERT_TRUE(WaitFor([&] { return again.AttachToRunning(); }, 30000)) << "not started again";
    // A different process id shows the program was started anew.
    EXPECT_NE(old.Id(), again.Id());
    // Started by the desktop's shell, with its rights: never by the
    // installer, whose rights are an administrator's.
    const DWORD parent = ParentOf(again.Id());
    EXPECT_NE(installer, parent) << "started by the elevated installer itself";
    // The parent must be the shell's own process.
    EXPECT_EQ(shell.ProcessId(), parent) << "not a child of the desktop's shell";
    EXPECT_TRUE(again.WaitUntilStarted(60000));
    EXPECT_TRUE(WaitFor([&] { return shell.LayeredAttributes().Layered; }, 30000)) << "the wallpaper is not back";
    const std::wstring log = InstallLog();
    EXPECT_NE(std::wstring::npos, log.find(L"The running Skyvane was ended")) << Narrow(log);
    EXPECT_NE(std::wstring::npos, log.find(L"Skyvane started again")) << Narrow(log);
    // The installed console twin reaches the program from any prompt.
    const ProgramRun status = RunToEnd(InstallFolder() + L"\\Skyvane.com", SystemFolder(), L"--status");
    EXPECT_EQ(0u, status.ExitCode) << status.Error;
    EXPECT_EQ(0u, status.Output.find("state=")) << status.Output;
    EXPECT_EQ(0u, again.ExitThroughMenu(20000));
}

const wchar_t SlideshowKey[] = L"Control Panel\\Personalization\\Desktop Slideshow";

DWORD SlideshowInterval()
{
    // Returns 0 when the value is missing or is not a DWORD.
    DWORD interval = 0;
    DWORD size = sizeof(interval);
    if (RegGetValueW(HKEY_CURRENT_USER, SlideshowKey, L"Interval", RRF_RT_REG_DWORD, nullptr, &interval, &size) !=
        ERROR_SUCCESS)
        return 0;
    return interval;
}

// A user with a wallpaper, layout values and a slideshow interval of their
// own runs Skyvane (whose snapshot replaces them), then uninstalls silently:
// everything of the user's is back, and the settings, screenshots and the
// user's own wallpapers stay.
TEST_F(Installer, SilentUninstallGivesTheUsersDesktopBackAndKeepsWhatIsTheirs)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_EQ(0u, Install());
    const std::wstring uninstaller = KeepUninstaller();
    const std::wstring picture = MakeScratchFolder(L"users-picture") + L"\\Beach.bmp";
    WriteSolidBmp(picture, 16, 9, 250, 200, 0);
    // The user's own picture, tiling on, style 0 and an interval of 600000 are the values the
    // uninstall must bring back.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(picture.c_str()), SPIF_UPDATEINIFILE));
    SetRegistryText(DesktopKey, L"TileWallpaper", L"1");
    SetRegistryText(DesktopKey, L"WallpaperStyle", L"0");
    HKEY slideshow = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, SlideshowKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                             &slideshow, nullptr));
    const DWORD usersInterval = 600000;
    RegSetValueExW(slideshow, L"Interval", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&usersInterval),
                   sizeof(usersInterval));
    RegCloseKey(slideshow);
    // A wallpaper in the user's Documents folder, which the uninstall must leave in place.
    const std::wstring mine = DocumentsFolder() + L"\\Skyvane\\Wallpapers\\Mine";
    SHCreateDirectoryExW(nullptr, mine.c_str(), nullptr);
    WriteTextFile(mine + L"\\Mine.skvw", "a wallpaper of the user's");

    SkyvaneProcess program;
    ASSERT_TRUE(program.Start(InstallFolder() + L"\\Skyvane.exe", InstallFolder(), L""));
    ASSERT_TRUE(program.WaitUntilStarted(60000));
    ASSERT_TRUE(WaitFor([&] { return shell.LayeredAttributes().Layered; }, 30000));
    const std::wstring screenshots = DocumentsFolder() + L"\\Skyvane\\Screenshots";
    SHCreateDirectoryExW(nullptr, screenshots.c_str(), nullptr);
    WriteTextFile(screenshots + L"\\Screen_1.jpg", "a picture");
    // Switched off, the last frame is the wallpaper, stretched, with the
    // slideshow held off.
    PostMessageW(FindWindowW(HostWindowClass, HostWindowTitle), WM_COMMAND, IDM_SHUTDOWN, 0);
    ASSERT_TRUE(WaitFor([&] { return !shell.LayeredAttributes().Layered; }, 30000)) << "never switched off";
    EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), CurrentDesktop().Wallpaper.c_str()));
    // Once switched off, WallpaperStyle reads 2 and the slideshow interval 86400000, both in place
    // of the user's values.
    EXPECT_EQ("2", Narrow(RegistryText(DesktopKey, L"WallpaperStyle")));
    EXPECT_EQ(86400000u, SlideshowInterval());

    // The uninstall runs while the program is still running, and the next check expects it to have
    // ended through its exit command within 1 s.
    ASSERT_EQ(0u, Uninstall(uninstaller));
    EXPECT_EQ(0u, program.WaitForExit(1000)) << "ended through its exit command";
    EXPECT_FALSE(shell.LayeredAttributes().Layered) << "the desktop given back";
    const DesktopNow desktop = CurrentDesktop();
    EXPECT_EQ(UserColour, desktop.Colour);
    EXPECT_EQ(Narrow(picture), Narrow(desktop.Wallpaper)) << "the user's own picture is the wallpaper again";
    EXPECT_EQ("1", Narrow(RegistryText(DesktopKey, L"TileWallpaper")));
    EXPECT_EQ("0", Narrow(RegistryText(DesktopKey, L"WallpaperStyle")));
    EXPECT_EQ(usersInterval, SlideshowInterval());
    // The UserDesktop key is deleted once its values have been put back.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Skyvane\\UserDesktop")) << "given back, then forgotten";

    // The install folder itself is gone, not just emptied.
    EXPECT_FALSE(Exists(InstallFolder())) << "nothing left in the install folder";
    EXPECT_FALSE(Exists(SystemFolder() + L"\\Driftglass.scr"));
    EXPECT_FALSE(RegistryValueExists(RunKey, L"Skyvane"));
    EXPECT_FALSE(RegistryValueExists(DesktopKey, L"SCRNSAVE.EXE"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, UninstallKey));
    EXPECT_FALSE(Exists(StartMenuShortcut()));
    EXPECT_FALSE(Exists(DesktopShortcut()));

    EXPECT_TRUE(RegistryValueExists(OptionsKey, L"LastCamR")) << "settings kept";
    EXPECT_TRUE(RegistryValueExists(ProgramKey, L"PathToLastWp")) << "settings kept";
    EXPECT_TRUE(Exists(screenshots + L"\\Screen_1.jpg")) << "screenshots kept";
    EXPECT_TRUE(Exists(mine + L"\\Mine.skvw")) << "the user's own wallpapers kept";
    // These Documents folders are removed here because Clean does not touch them.
    RemoveTree(DocumentsFolder() + L"\\Skyvane\\Wallpapers");
    DeleteFileW((screenshots + L"\\Screen_1.jpg").c_str());
    RemoveDirectoryW(screenshots.c_str());
}

// A wallpaper the user chose after Skyvane's snapshot stays: only Skyvane's
// own picture is replaced by the user's earlier one.
TEST_F(Installer, UninstallLeavesAWallpaperTheUserChoseSince)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_EQ(0u, Install());
    const std::wstring uninstaller = KeepUninstaller();
    const std::wstring folder = MakeScratchFolder(L"users-pictures");
    const std::wstring before = folder + L"\\Before.bmp";
    const std::wstring after = folder + L"\\After.bmp";
    WriteSolidBmp(before, 16, 9, 250, 200, 0);
    WriteSolidBmp(after, 16, 9, 0, 200, 250);
    // Before is the user's wallpaper when Skyvane starts; After is chosen once Skyvane's snapshot
    // has become the wallpaper.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(before.c_str()), SPIF_UPDATEINIFILE));

    SkyvaneProcess program;
    ASSERT_TRUE(program.Start(InstallFolder() + L"\\Skyvane.exe", InstallFolder(), L""));
    ASSERT_TRUE(program.WaitUntilStarted(60000));
    ASSERT_TRUE(WaitFor([&] { return shell.LayeredAttributes().Layered; }, 30000));
    EXPECT_EQ(0u, program.ExitThroughMenu(20000));
    ASSERT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), CurrentDesktop().Wallpaper.c_str()));
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(after.c_str()), SPIF_UPDATEINIFILE));

    ASSERT_EQ(0u, Uninstall(uninstaller));
    // A wallpaper chosen after the snapshot is not replaced by the earlier one.
    EXPECT_EQ(Narrow(after), Narrow(CurrentDesktop().Wallpaper));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Skyvane\\UserDesktop"));
}

// A folder typed on the directory page (or given with /D=) that already
// holds other programs: Skyvane goes into a folder of its own inside it, and
// the uninstaller takes only what it put there, also where other files were
// added to its own folders since.
TEST_F(Installer, InstallIntoASharedFolderAndUninstallLeavesTheOtherFiles)
{
    const std::wstring tools = MakeScratchFolder(L"Tools");
    // The chosen folder already has its own Lang, Wallpapers and Uninstall.exe, names Skyvane also
    // uses.
    CreateDirectoryW((tools + L"\\Lang").c_str(), nullptr);
    CreateDirectoryW((tools + L"\\Wallpapers").c_str(), nullptr);
    const std::vector<std::wstring> others = {tools + L"\\Readme.txt", tools + L"\\Lang\\EN.ini",
                                              tools + L"\\Wallpapers\\Sea.bmp"};
    for (const std::wstring& other : others)
        WriteTextFile(other, "another program's");
    WriteTextFile(tools + L"\\Uninstall.exe", "another program's uninstaller");

    // /D= names the folder, and Skyvane goes into a Skyvane folder inside it.
    ASSERT_EQ(0u, Install((std::wstring(NoParts) + L" /D=" + tools).c_str()));
    const std::wstring folder = tools + L"\\Skyvane";
    EXPECT_TRUE(SameFile(Payload(L"Skyvane.exe"), folder + L"\\Skyvane.exe")) << "not in a folder of its own";
    EXPECT_EQ(Narrow(folder), Narrow(MachineText(UninstallKey, L"InstallLocation")));
    EXPECT_FALSE(Exists(tools + L"\\Skyvane.exe"));
    // A language file of the user's own beside the shipped ones.
    const std::wstring mine = folder + L"\\Lang\\XX.ini";
    // A file added to an installed folder afterwards, which the uninstall must leave.
    WriteTextFile(mine, "[Language]\n");

    // Both the uninstaller copy and the _?= folder point at the nested Skyvane folder.
    ASSERT_EQ(0u, Uninstall(KeepUninstaller(folder), folder));
    for (const std::wstring& other : others)
        EXPECT_TRUE(Exists(other)) << Narrow(other);
    EXPECT_EQ("another program's uninstaller", FileBytes(tools + L"\\Uninstall.exe"));
    EXPECT_TRUE(Exists(mine)) << "a file it did not install";
    EXPECT_FALSE(Exists(folder + L"\\Skyvane.exe"));
    EXPECT_FALSE(Exists(folder + L"\\Lang\\EN.ini"));
    // Wallpapers and ScrSsc held only installed files and go entirely, while Lang stays because of
    // the user's file.
    EXPECT_FALSE(Exists(folder + L"\\Wallpapers"));
    EXPECT_FALSE(Exists(folder + L"\\ScrSsc"));
    EXPECT_FALSE(Exists(folder + L"\\Uninstall.exe"));
    // The scratch tree is removed here because Clean does not know about it.
    RemoveTree(tools);
}

// A Skyvane that ended without giving the desktop back (killed with its
// guard, a power cut) leaves its restore record; the uninstaller gives the
// desktop back from it first, when the program wrote it whole.
TEST_F(Installer, UninstallAppliesALeftoverRestoreRecordOnlyWhenComplete)
{
    const std::wstring folder = MakeScratchFolder(L"restore-pictures");
    const std::wstring before = folder + L"\\Before.bmp";
    const std::wstring skyvanes = folder + L"\\Frame.bmp";
    WriteSolidBmp(before, 16, 9, 250, 200, 0);
    WriteSolidBmp(skyvanes, 16, 9, 0, 0, 0);
    // The record's colour differs from keyColour, which is set on the desktop, so the result shows
    // which of the two was applied.
    const COLORREF recorded = RGB(10, 120, 30);
    const COLORREF keyColour = RGB(1, 2, 3);
    const wchar_t RestoreKey[] = L"Software\\Skyvane\\Restore";
    const struct {
        const char* Case;
        bool Complete;
    } cases[] = {{"a whole record", true}, {"a record cut short before its last value", false}};
    for (const auto& c : cases) {
        // Each case installs afresh because the previous case's uninstall removed the
        // installation.
        ASSERT_EQ(0u, Install(NoParts));
        // The desktop as Skyvane left it: its frame as the wallpaper, style 2 and a different
        // colour.
        SetDesktopColour(keyColour);
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(skyvanes.c_str()), SPIF_UPDATEINIFILE));
        SetRegistryText(DesktopKey, L"WallpaperStyle", L"2");
        // In the order the program writes them: the last one makes it whole.
        SetRegistryText(RestoreKey, L"DesktopColour", std::to_wstring(static_cast<int>(recorded)));
        SetRegistryText(RestoreKey, L"Wallpaper", before);
        SetRegistryText(RestoreKey, L"TileWallpaper", L"0");
        SetRegistryText(RestoreKey, L"WallpaperStyle", L"6");
        SetRegistryText(RestoreKey, L"SlideshowInterval", L"");
        // Only ProgManLayered, written last, makes the record whole. Without it the uninstall
        // leaves the desktop as it is.
        if (c.Complete)
            SetRegistryText(RestoreKey, L"ProgManLayered", L"0");

        ASSERT_EQ(0u, Uninstall(KeepUninstaller())) << c.Case;
        const DesktopNow desktop = CurrentDesktop();
        if (c.Complete) {
            EXPECT_EQ(Narrow(before), Narrow(desktop.Wallpaper)) << c.Case;
            EXPECT_EQ(recorded, desktop.Colour) << c.Case;
            EXPECT_EQ("6", Narrow(RegistryText(DesktopKey, L"WallpaperStyle"))) << c.Case;
            // The Restore key is deleted once the record has been applied.
            EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, RestoreKey)) << c.Case << ": applied, then forgotten";
        } else {
            EXPECT_EQ(Narrow(skyvanes), Narrow(desktop.Wallpaper)) << c.Case;
            EXPECT_EQ(keyColour, desktop.Colour) << c.Case;
            EXPECT_EQ("2", Narrow(RegistryText(DesktopKey, L"WallpaperStyle"))) << c.Case;
        }
        // Cleared after each case, whether or not the uninstall applied the record.
        ClearSkyvaneRegistry();
    }
}

TEST_F(Installer, AnotherScreenSaverStaysChosenAfterUninstall)
{
    ASSERT_EQ(0u, Install());
    const std::wstring other = SystemFolder() + L"\\other.scr";
    SetRegistryText(DesktopKey, L"SCRNSAVE.EXE", other);
    ASSERT_EQ(0u, Uninstall(KeepUninstaller()));
    // The uninstall removes Skyvane's own screen saver value, as the silent-uninstall test shows,
    // but leaves this one.
    EXPECT_EQ(Narrow(other), Narrow(RegistryText(DesktopKey, L"SCRNSAVE.EXE")));
}

TEST_F(Installer, InstallingTwiceAndUninstallingTwiceAreWhole)
{
    ASSERT_EQ(0u, Install());
    // A second install over the first keeps the same files, Run value and entry.
    ASSERT_EQ(0u, Install());
    EXPECT_TRUE(SameFile(Payload(L"Skyvane.exe"), InstallFolder() + L"\\Skyvane.exe"));
    EXPECT_TRUE(SameFile(Payload(L"Driftglass.scr"), SystemFolder() + L"\\Driftglass.scr"));
    EXPECT_EQ(Narrow(L"\"" + InstallFolder() + L"\\Skyvane.exe\" -z"), Narrow(RegistryText(RunKey, L"Skyvane")));
    EXPECT_EQ(Narrow(InstallFolder()), Narrow(MachineText(UninstallKey, L"InstallLocation")));

    const std::wstring uninstaller = KeepUninstaller();
    ASSERT_EQ(0u, Uninstall(uninstaller));
    EXPECT_FALSE(Exists(InstallFolder()));
    // The settings a user keeps, so a second run has something it could
    // wrongly take.
    SetRegistryText(DesktopKey, L"SCRNSAVE.EXE", SystemFolder() + L"\\DRIFTG~1.SCR");
    const DWORD second = Uninstall(uninstaller);
    // The second run must end with a non-zero code and must not time out.
    EXPECT_NE(0u, second) << "a second uninstall finds nothing to remove and says so";
    EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), second);
    EXPECT_EQ(Narrow(InstallFolder()), Narrow(RegistryText(ProgramKey, L"Path"))) << "settings untouched";
    EXPECT_TRUE(RegistryValueExists(DesktopKey, L"SCRNSAVE.EXE")) << "nothing done at all";
}

TEST_F(Installer, WithoutD3dxTheInstallerSaysSoAndInstallsTheRest)
{
    DWORD code = STILL_ACTIVE;
    {
        // The DLL counts as missing only inside this block, which surrounds just the Install call.
        const WithoutDll missing(L"d3dx9_43");
        code = Install();
    }
    ASSERT_EQ(0u, code);
    const std::wstring log = InstallLog();
    // The installer logs the missing runtime with the DLL's full path, still exits with 0, and
    // installs everything else.
    EXPECT_NE(std::wstring::npos,
              log.find(L"The DirectX End-User Runtime is missing: " + SystemFolder() + L"\\d3dx9_43.dll does not load"))
        << Narrow(log);
    EXPECT_TRUE(SameFile(Payload(L"Skyvane.exe"), InstallFolder() + L"\\Skyvane.exe"));
    EXPECT_TRUE(Exists(SystemFolder() + L"\\Driftglass.scr"));
    EXPECT_TRUE(MachineValueExists(UninstallKey, L"UninstallString"));
}

}  // namespace
