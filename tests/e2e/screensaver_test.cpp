// Driftglass.scr run as Windows runs it, beside the real Skyvane.exe, seen
// from outside: the full-screen hand-off, the error box, and the preview in
// a box of another process.
#include <gtest/gtest.h>

#include <string>

#include "resources/program_messages.h"
#include "tests/support/desktop_session.h"
#include "tests/support/driftglass_harness.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

const COLORREF KeyColour = RGB(0x22, 0x22, 0x22);
// FullScreenRun sets this desktop colour before each full-screen run and again in TearDown, so
// every run starts from the same colour and leaves it behind.
const COLORREF UserColour = RGB(30, 90, 150);
// Each full-screen case puts the cursor here before it starts the screen saver, so the later
// MoveMouseBy(12, 0) is a real move from a known place.
const POINT Centre = {640, 360};
// Screen position where every preview box of these tests is created.
const POINT BoxCorner = {300, 200};
// Away from the stand-in's icons and from the cube in the middle.
const POINT SceneBackgroundPoint = {1200, 660};
// Colour that must appear at SceneBackgroundPoint once frames of the cube wallpaper reach the
// screen.
const COLORREF CubeBackground = RGB(210, 210, 210);

// FindWindowExW is given the previous match as the window to search after, so the loop steps
// through every top-level window with this class and title. It returns the first one owned by
// processId, or null once the list runs out. A plain FindWindowW could return the window of
// another process with the same class and title.
HWND WindowOfProcess(const wchar_t* windowClass, const wchar_t* title, DWORD processId)
{
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, windowClass, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId)
            return window;
    }
    return nullptr;
}

// owner starts at 0, so a window whose process is not filled in reads as 0. KillProcess then
// cannot open that id and does nothing.
DWORD ProcessOfWindow(HWND window)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner;
}

// Skyvane's host window topmost over the whole screen: its scene full screen.
bool ShowsFullScreen(HWND host)
{
    // All four conditions must hold: visible, WS_EX_TOPMOST set, and a rectangle that equals the
    // primary screen exactly. For example, on a 1920x1080 screen the rectangle must be {0, 0,
    // 1920, 1080}; a window even one pixel short fails.
    RECT area = {};
    GetWindowRect(host, &area);
    return IsWindowVisible(host) && (GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_TOPMOST) && area.left == 0 &&
           area.top == 0 && area.right == GetSystemMetrics(SM_CXSCREEN) &&
           area.bottom == GetSystemMetrics(SM_CYSCREEN);
}

// SYNCHRONIZE is requested along with terminate so the call can wait up to 5 s for the process to
// really end before returning. An id that cannot be opened, such as one already gone, is skipped
// silently.
void KillProcess(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    if (process == nullptr)
        return;
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
}

// The two FILETIME halves are joined into one 64-bit value. A missing file gives 0, so a snapshot
// that did not exist before and exists afterwards still compares as changed.
ULONGLONG WriteTimeOf(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The handle is written as a signed decimal into the format. For example, "/p %ld" with handle
// 0x1A2B gives "/p 6699". The 64-character buffer holds any of the formats used here.
std::wstring WithHandle(const wchar_t* format, HWND window)
{
    wchar_t text[64];
    swprintf(text, 64, format, static_cast<long>(reinterpret_cast<LONG_PTR>(window)));
    return text;
}

// Common to every run: an install folder with Skyvane, Driftglass, a
// wallpaper and the preview scene, named by "Path".
class DriftglassRun : public ::testing::Test {
protected:
    // The registry is cleared and the wait for old Skyvane processes comes first. If that ASSERT
    // fails, the test stops before any folder is made.
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        // A Skyvane the last test's screen saver started, or its guard, may
        // still be giving the desktop back and holding the install folder.
        ASSERT_TRUE(WaitUntilNoProcess(L"Skyvane.exe", 15000));
        folder_ = MakeInstallFolder(L"driftglass", {{L"cube.skvw", L"Cube\\Cube.skvw"}});
        CopyPreviewScene(folder_);
        // "Path" names the folder Driftglass looks in for Skyvane.exe. The error-box test clears
        // it again to provoke the registry failures.
        SetRegistryText(ProgramKey, L"Path", folder_);
    }
    void TearDown() override
    {
        // The screen saver is killed before the registry is cleared, so it cannot read the
        // settings while they are being removed.
        saver_.Kill();
        ClearSkyvaneRegistry();
    }
    bool StartSaver(const std::wstring& arguments)
    {
        // Loops call StartSaver many times. Killing first ends any earlier run, so saver_ tracks
        // only one process and Id() refers to the newest one.
        saver_.Kill();
        // Windows starts a screen saver from its own folder, not Skyvane's.
        return saver_.Start(folder_ + L"\\Driftglass.scr", L"C:\\", arguments);
    }

    std::wstring folder_;
    // The Driftglass process under test, reused by each StartSaver call.
    SkyvaneProcess saver_;
    // Boxes of every process once a test watches them (process 0).
    MessageBoxWatcher boxes_{static_cast<DWORD>(-1)};
};

// The full-screen run, over the stand-in shell so Skyvane can take the desktop.
class FullScreenRun : public DriftglassRun {
protected:
    // Boxes are watched for every process from the start. The cursor is centred last, so no later
    // setup step moves it.
    void SetUp() override
    {
        DriftglassRun::SetUp();
        boxes_.WatchProcess(0);
        SetDesktopColour(UserColour);
        ASSERT_TRUE(shell_.Start());
        ASSERT_TRUE(MoveCursorTo(Centre, 3000));
    }
    void TearDown() override
    {
        // Teardown runs in this order: the Skyvane this fixture started, then any host window left
        // over, then the base teardown (screen saver and registry), and only then the shell and
        // the colour.
        skyvane_.Kill();
        // One that Driftglass started.
        HWND other = FindWindowW(HostWindowClass, HostWindowTitle);
        if (other != nullptr)
            KillProcess(ProcessOfWindow(other));
        DriftglassRun::TearDown();
        shell_.Stop();
        SetDesktopColour(UserColour);
    }
    // The working folder is the install folder. The result of the 15 s wait for the desktop layer
    // is not checked here, so callers assert DesktopTaken themselves when it matters.
    HWND StartSkyvane()
    {
        if (!skyvane_.Start(folder_ + L"\\Skyvane.exe", folder_, L""))
            return nullptr;
        HWND host = skyvane_.WaitForHostWindow(20000);
        if (host != nullptr)
            WaitFor([&] { return DesktopTaken(); }, 15000);
        return host;
    }
    // Both checks are needed: a key colour alone does not count while the layered flag is off.
    bool DesktopTaken() const
    {
        const LayeredState layer = shell_.LayeredAttributes();
        return layer.Layered && layer.Key == KeyColour;
    }
    // Frames of the cube wallpaper cover a screen painted over.
    bool SceneReachesTheScreen()
    {
        // The painted colour differs from CubeBackground, so the pixel can only pass once a fresh
        // frame covers the paint, within 15 s.
        return PaintScreen(RGB(10, 60, 110)) && WaitForScreenPixel(SceneBackgroundPoint, CubeBackground, 15000);
    }
    // Skyvane's host window once it shows full screen; null on timeout.
    HWND WaitForFullScreen()
    {
        // WaitFor polls every 20 ms for up to 30 s. Its result is not used; instead the final
        // check is repeated, so a host that was found but never went full screen yields null.
        HWND host = nullptr;
        WaitFor(
            [&] {
                host = FindWindowW(HostWindowClass, HostWindowTitle);
                return host != nullptr && ShowsFullScreen(host);
            },
            30000, 20);
        return host != nullptr && ShowsFullScreen(host) ? host : nullptr;
    }

    StandInShell shell_;
    SkyvaneProcess skyvane_;
};

// The same steps run twice: first with Skyvane in the desktop layer, then switched off into
// shutdown mode.
TEST_F(FullScreenRun, RunningSkyvaneShowsItsSceneUntilTheUserMovesThenGoesBackToWhereItWas)
{
    HWND host = StartSkyvane();
    ASSERT_NE(nullptr, host);
    ASSERT_TRUE(DesktopTaken());
    for (const bool switchedOff : {false, true}) {
        const char* before = switchedOff ? "from shutdown mode" : "from the desktop layer";
        if (switchedOff) {
            // IDM_SHUTDOWN is posted to the host window. Shutdown mode counts as reached once the
            // shell's window is no longer layered.
            PostMessageW(host, WM_COMMAND, IDM_SHUTDOWN, 0);
            ASSERT_TRUE(WaitFor([&] { return !shell_.LayeredAttributes().Layered; }, 15000)) << "switched off";
        }
        // Write time taken before the screen saver runs. In shutdown mode it must change, which
        // proves a new snapshot was written.
        const ULONGLONG snapshotBefore = WriteTimeOf(SnapshotPath());
        ASSERT_TRUE(MoveCursorTo(Centre, 3000));
        // Counts Skyvane processes from here on. Most() must stay at 1, which shows Driftglass
        // reused the running instance instead of starting another.
        ProcessCountWatch skyvanes(L"Skyvane.exe");
        ASSERT_TRUE(StartSaver(L"/s"));
        // The same host handle as before proves it is the running Skyvane that went full screen.
        ASSERT_EQ(host, WaitForFullScreen()) << before << ": the running Skyvane shows its scene full screen";
        EXPECT_TRUE(SceneReachesTheScreen()) << before;
        HWND handOff = nullptr;
        // The search is limited to saver_.Id(), so the hand-off window found belongs to this
        // screen saver. The assignment inside the lambda turns a non-null handle into true.
        ASSERT_TRUE(WaitFor([&] { return (handOff = WindowOfProcess(ScreenSaverWindowClass, ScreenSaverWindowTitle, saver_.Id())); },
                            5000));
        EXPECT_FALSE(IsWindowVisible(handOff)) << "the hand-off window is never shown";
        EXPECT_TRUE(saver_.Running()) << before << ": the screen saver waits for Skyvane's word";

        // This 12-pixel move from Centre is the user input that must end the screen saver with
        // code 0.
        MoveMouseBy(12, 0);
        EXPECT_EQ(0u, saver_.WaitForExit(15000)) << before << ": the move ends the screen saver";
        EXPECT_TRUE(skyvane_.Running()) << before;
        EXPECT_FALSE(IsWindowVisible(host)) << before;
        EXPECT_EQ(1, skyvanes.Most()) << before << ": no second Skyvane";
        if (!switchedOff) {
            EXPECT_TRUE(DesktopTaken()) << "back in the desktop layer";
            EXPECT_TRUE(SceneReachesTheScreen()) << "drawing behind the icons again";
        } else {
            EXPECT_FALSE(shell_.LayeredAttributes().Layered) << "still switched off";
            // In shutdown mode the desktop wallpaper must then be the snapshot file, compared
            // without case.
            EXPECT_NE(snapshotBefore, WriteTimeOf(SnapshotPath())) << "a fresh snapshot from the full-screen scene";
            EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), CurrentDesktop().Wallpaper.c_str()));
        }
    }
    // boxes_ has watched every process since SetUp, so no box may have come from any of them.
    EXPECT_TRUE(boxes_.Seen().empty());
}

// Also from an install folder of 200 characters, which "Path" holds whole.
TEST_F(FullScreenRun, WithoutSkyvaneItStartsOneForTheScreenSaverAndBothEndWhenTheUserMoves)
{
    // The folder name is built so the whole path is exactly 200 characters, which the next line
    // asserts.
    const std::wstring deep = MakeInstallFolder(ScratchFolderNameOfLength(L"driftglass-deep-", 200).c_str(),
                                                {{L"cube.skvw", L"Cube\\Cube.skvw"}});
    ASSERT_EQ(200u, deep.size());
    const struct {
        const wchar_t* Arguments;
        std::wstring Folder;
    } cases[] = {{L"/s", folder_}, {L"/S", folder_}, {L"/s", deep}};
    for (const auto& c : cases) {
        const wchar_t* arguments = c.Arguments;
        // Path is rewritten for each case. The image-path check below confirms which Skyvane.exe
        // Driftglass actually started.
        SetRegistryText(ProgramKey, L"Path", c.Folder);
        ASSERT_TRUE(MoveCursorTo(Centre, 3000));
        ASSERT_TRUE(StartSaver(arguments));
        HWND host = WaitForFullScreen();
        ASSERT_NE(nullptr, host) << Narrow(arguments) << ": Skyvane started straight into its screen saver mode";
        const DWORD skyvaneId = ProcessOfWindow(host);
        // Opened while Skyvane still runs, so the handle can be waited on after the mouse move
        // ends it.
        HANDLE skyvane = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, skyvaneId);
        ASSERT_NE(nullptr, skyvane);
        EXPECT_EQ(0, lstrcmpiW((c.Folder + L"\\Skyvane.exe").c_str(), ProcessImagePath(skyvaneId).c_str()))
            << Narrow(ProcessImagePath(skyvaneId));
        // Skyvane finds its wallpapers beside itself; in a folder without
        // any it would say it has none and end.
        EXPECT_TRUE(boxes_.Seen().empty());
        EXPECT_TRUE(saver_.Running());

        MoveMouseBy(12, 0);
        EXPECT_EQ(0u, saver_.WaitForExit(15000)) << Narrow(arguments) << " from " << Narrow(c.Folder);
        EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(skyvane, 15000))
            << Narrow(arguments) << ": Skyvane ends with it";
        CloseHandle(skyvane);
        // Ensures nothing from this case is left running before the next one.
        saver_.Kill();
    }
}

// Round one kills the Skyvane the screen saver started; round two kills one that was already
// running. Either way, the screen saver must exit with 0 within 10 s.
TEST_F(FullScreenRun, EndsByItselfWhenSkyvaneEndsWithoutAWord)
{
    for (const bool alreadyRunning : {false, true}) {
        const char* which = alreadyRunning ? "the running Skyvane" : "the Skyvane it started";
        if (alreadyRunning) {
            ASSERT_NE(nullptr, StartSkyvane());
        }
        ASSERT_TRUE(StartSaver(L"/s"));
        HWND host = WaitForFullScreen();
        ASSERT_NE(nullptr, host) << which;
        KillProcess(ProcessOfWindow(host));
        EXPECT_EQ(0u, saver_.WaitForExit(10000)) << which << " was killed: the screen saver does not stay behind";
        // Per-round cleanup, so the second round starts with no screen saver and no Skyvane.
        saver_.Kill();
        skyvane_.Kill();
    }
}

TEST_F(FullScreenRun, EndsAtOnceWhenSkyvaneCannotBeStarted)
{
    // Without Skyvane.exe the start fails. The screen saver must exit with 0, with no host window
    // and no box.
    ASSERT_TRUE(DeleteFileW((folder_ + L"\\Skyvane.exe").c_str()));
    ASSERT_TRUE(StartSaver(L"/s"));
    EXPECT_EQ(0u, saver_.WaitForExit(10000));
    EXPECT_EQ(nullptr, FindWindowW(HostWindowClass, HostWindowTitle));
    EXPECT_TRUE(boxes_.Seen().empty()) << "nobody is there to answer a box";
}

TEST_F(FullScreenRun, ASecondRunLeavesTheHandOffToTheFirst)
{
    HWND host = StartSkyvane();
    ASSERT_NE(nullptr, host);
    ASSERT_TRUE(StartSaver(L"/s"));
    ASSERT_EQ(host, WaitForFullScreen());
    // A second screen saver started from the same file with the same switch. It must exit on its
    // own while the first keeps waiting.
    SkyvaneProcess second;
    ASSERT_TRUE(second.Start(folder_ + L"\\Driftglass.scr", L"C:\\", L"/s"));
    EXPECT_EQ(0u, second.WaitForExit(10000)) << "Skyvane tells only one screen saver to quit";
    EXPECT_TRUE(saver_.Running());
    MoveMouseBy(12, 0);
    EXPECT_EQ(0u, saver_.WaitForExit(15000));
    // After the move, the running Skyvane is back in the desktop layer.
    EXPECT_TRUE(DesktopTaken());
}

TEST_F(DriftglassRun, ModesThatAskForNothingReturnAtOnce)
{
    boxes_.WatchProcess(0);
    PreviewBoxThread box(152, 112, BoxCorner);
    // Each of these argument strings must end with 0 within 10 s, leave no preview child in the
    // box and start no Skyvane.
    for (const std::wstring& arguments :
         {std::wstring(L""), std::wstring(L"/c"), WithHandle(L"/c %ld", box.Window()),
          WithHandle(L"/C:%ld", box.Window()), std::wstring(L"/a")}) {
        ASSERT_TRUE(StartSaver(arguments));
        EXPECT_EQ(0u, saver_.WaitForExit(10000)) << "\"" << Narrow(arguments) << "\"";
        EXPECT_EQ(nullptr, FindPreviewChild(box.Window())) << Narrow(arguments);
        EXPECT_EQ(nullptr, FindWindowW(HostWindowClass, HostWindowTitle)) << Narrow(arguments);
    }
    EXPECT_TRUE(boxes_.Seen().empty());
}

// FORMAT_MESSAGE_ALLOCATE_BUFFER makes FormatMessageW store a LocalAlloc'd pointer through the
// cast address, which is freed afterwards. A code with no system text gives an empty string.
std::wstring SystemText(LONG code)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const std::wstring result = text != nullptr ? text : L"";
    if (text != nullptr)
        LocalFree(text);
    return result;
}

TEST_F(DriftglassRun, WithoutSkyvanesInstallFolderItShowsTheErrorBoxWithTheRegistrysOwnCode)
{
    // The three registry states that must lead to the error box.
    enum class Stored { NoKey, NoPath, NumberPath };
    const struct {
        const char* Name;
        Stored Registry;
        const wchar_t* Arguments;
        const wchar_t* Text;
        LONG Code;
    } cases[] = {
        {"no program key", Stored::NoKey, L"/s", L"Can't find program key in registry", ERROR_FILE_NOT_FOUND},
        {"no \"Path\"", Stored::NoPath, L"/s", L"Can't find program value in registry", ERROR_FILE_NOT_FOUND},
        {"\"Path\" not text", Stored::NumberPath, L"/c", L"Can't find program value in registry",
         ERROR_UNSUPPORTED_TYPE},
    };
    for (const auto& c : cases) {
        ClearSkyvaneRegistry();
        switch (c.Registry) {
        case Stored::NoKey: break;
        // Another value is written so the key exists but "Path" does not.
        case Stored::NoPath: SetRegistryText(ProgramKey, L"PathToLastWp", folder_ + L"\\Wallpapers\\Cube\\Cube.skvw"); break;
        // "Path" is stored as a REG_DWORD of 7, so the value exists but is not text. The expected
        // code for this case is ERROR_UNSUPPORTED_TYPE.
        case Stored::NumberPath: {
            HKEY key = nullptr;
            RegCreateKeyExW(HKEY_CURRENT_USER, ProgramKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
            const DWORD number = 7;
            RegSetValueExW(key, L"Path", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
            RegCloseKey(key);
            break;
        }
        }
        // A fresh watcher for each case. It answers every box with No and only watches the screen
        // saver once its id is known.
        MessageBoxWatcher boxes(static_cast<DWORD>(-1));  // none until the program is known
        boxes.AnswerWith(IDNO);
        ASSERT_TRUE(StartSaver(c.Arguments));
        boxes.WatchProcess(saver_.Id());
        // Exactly one box must appear, and answering No must end the run with code 0.
        ASSERT_TRUE(boxes.WaitForCount(1, 15000)) << c.Name;
        EXPECT_EQ(0u, saver_.WaitForExit(10000)) << c.Name << ": No ends it";
        const std::vector<SeenMessageBox> seen = boxes.Seen();
        ASSERT_EQ(1u, seen.size()) << c.Name;
        EXPECT_EQ("Error: Send report", Narrow(seen[0].Caption)) << c.Name;
        // No separator is added after the system text. For the missing key, the text is "Can't
        // find program key in registry:\r\nFailed with error 2:\r\n", then the system text, then
        // "Send report?".
        const std::wstring expected = std::wstring(c.Text) + L":\r\nFailed with error " + std::to_wstring(c.Code) +
                                      L":\r\n" + SystemText(c.Code) + L"Send report?";
        EXPECT_EQ(Narrow(expected), Narrow(seen[0].Text)) << c.Name;
        EXPECT_EQ(nullptr, FindWindowW(HostWindowClass, HostWindowTitle)) << c.Name;
    }
}

// A small box and a large one, with the switch in lower and upper case, and with a space or a
// colon before the handle.
TEST_F(DriftglassRun, PreviewFillsTheBoxUntilTheBoxGoes)
{
    const struct {
        int Width, Height;
        const wchar_t* Format;
    } cases[] = {
        {152, 112, L"/p %ld"},
        {480, 360, L"/P %ld"},
        {152, 112, L"/p:%ld"},
    };
    boxes_.WatchProcess(0);
    for (const auto& c : cases) {
        PreviewBoxThread box(c.Width, c.Height, BoxCorner);
        const std::wstring arguments = WithHandle(c.Format, box.Window());
        ASSERT_TRUE(StartSaver(arguments));
        HWND child = nullptr;
        // Made visible at the end of its creation.
        ASSERT_TRUE(WaitFor(
            [&] {
                child = FindPreviewChild(box.Window());
                return child != nullptr && IsWindowVisible(child);
            },
            20000))
            << Narrow(arguments);
        // The child in the box must belong to the screen saver's own process.
        EXPECT_EQ(saver_.Id(), ProcessOfWindow(child));
        RECT childArea = {}, boxArea = {};
        GetWindowRect(child, &childArea);
        GetWindowRect(box.Window(), &boxArea);
        // Both rectangles are in screen coordinates, so equality means the preview covers the box
        // exactly.
        EXPECT_TRUE(EqualRect(&childArea, &boxArea)) << Narrow(arguments) << ": the preview covers the box";
        // STILL_ACTIVE after 1.5 s means the preview is still running.
        EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), saver_.WaitForExit(1500))
            << Narrow(arguments) << ": it keeps drawing while the box is there";

        box.Close();
        EXPECT_EQ(0u, saver_.WaitForExit(10000)) << Narrow(arguments) << ": the box's end ends it";
    }
    EXPECT_TRUE(boxes_.Seen().empty());
}

// The settings page's process killed: its box goes without a word to the
// preview, which must not run on for good. The stand-in shell's full-screen
// window serves as a box of another process.
TEST_F(DriftglassRun, APreviewEndsWhenTheProcessOfItsBoxIsKilled)
{
    // The shell's ProgMan window serves as the box. Terminating its process removes the box
    // without any message to the preview.
    boxes_.WatchProcess(0);
    StandInShell page;
    ASSERT_TRUE(page.Start());
    ASSERT_TRUE(StartSaver(WithHandle(L"/p %ld", page.ProgMan())));
    ASSERT_TRUE(WaitFor([&] { return FindPreviewChild(page.ProgMan()) != nullptr; }, 20000));
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), saver_.WaitForExit(1000)) << "it draws while the box is there";
    ASSERT_TRUE(TerminateProcess(page.Process(), 1));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(page.Process(), 10000));
    EXPECT_EQ(0u, saver_.WaitForExit(5000)) << "the box's end ends it";
    EXPECT_TRUE(boxes_.Seen().empty());
}

// A handle that names no window, a number that is no handle, or a box
// without room: the preview ends at once, with no window of its own in the
// box and no box of its own either.
TEST_F(DriftglassRun, APreviewBoxThatIsNotAUsableWindowEndsItAtOnce)
{
    boxes_.WatchProcess(0);
    // Created and then destroyed at once, so this handle no longer names a window.
    HWND gone = CreatePreviewBoxWindow(20, 20, BoxCorner);
    DestroyWindow(gone);
    // Boxes with zero height, zero width or both, each on its own thread.
    PreviewBoxThread flat(152, 0, BoxCorner);
    PreviewBoxThread narrow(0, 112, BoxCorner);
    PreviewBoxThread empty(0, 0, BoxCorner);
    const struct {
        const char* Name;
        std::wstring Arguments;
        HWND Box;
    } cases[] = {
        {"zero", L"/p 0", nullptr},
        {"no number", L"/p", nullptr},
        {"no window", L"/p 123456789", nullptr},
        {"past 64 bits", L"/p 18446744073709551617", nullptr},
        {"a window gone", WithHandle(L"/p %ld", gone), nullptr},
        {"no height", WithHandle(L"/p %ld", flat.Window()), flat.Window()},
        {"no width", WithHandle(L"/p %ld", narrow.Window()), narrow.Window()},
        {"no room", WithHandle(L"/p %ld", empty.Window()), empty.Window()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(StartSaver(c.Arguments));
        EXPECT_EQ(0u, saver_.WaitForExit(10000)) << c.Name << ": " << Narrow(c.Arguments);
        // Only the real boxes can be searched for a child; the other cases have no window to look
        // in.
        if (c.Box != nullptr) {
            EXPECT_EQ(nullptr, FindPreviewChild(c.Box)) << c.Name;
        }
    }
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(DriftglassRun, WithoutAUsableSceneThePreviewShowsWhatItCanAndEndsCleanly)
{
    // The scene is saved once. Each case restores it from the copy first, so no case inherits the
    // previous one's damage.
    const std::wstring scene = folder_ + L"\\ScrSsc\\SKVScrSScene.skv";
    const std::wstring sceneCopy = folder_ + L"\\scene-copy.skv";
    CopyFileOrFail(scene, sceneCopy);
    boxes_.WatchProcess(0);
    const struct {
        const char* Name;
        const char* Content;  // replaces the scene; null: deleted
        bool TextureMissing;
    } cases[] = {
        {"scene missing", nullptr, false},
        {"scene broken", "xof 0303txt 0032\r\nMesh Broken {\r\n 3;\r\n", false},
        {"a texture missing", nullptr, true},
    };
    for (const auto& c : cases) {
        CopyFileOrFail(sceneCopy, scene);
        // Here the scene itself stays intact and only the texture is removed.
        if (c.TextureMissing) {
            ASSERT_TRUE(DeleteFileW((folder_ + L"\\ScrSsc\\driftglass_glass.png").c_str()));
        } else {
            // The scene is deleted; the broken case then writes its partial text in its place.
            DeleteFileW(scene.c_str());
            if (c.Content != nullptr)
                WriteTextFile(scene, c.Content);
        }
        PreviewBoxThread box(152, 112, BoxCorner);
        ASSERT_TRUE(StartSaver(WithHandle(L"/p %ld", box.Window())));
        // Only the missing-texture case still draws and needs its box closed. The other cases must
        // end on their own.
        if (c.TextureMissing) {
            EXPECT_TRUE(WaitFor([&] { return FindPreviewChild(box.Window()) != nullptr; }, 20000)) << c.Name;
            EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), saver_.WaitForExit(1000)) << c.Name << ": it still draws";
            box.Close();
        }
        EXPECT_EQ(0u, saver_.WaitForExit(10000)) << c.Name;
        // After the exit, no preview child may be left in the box.
        EXPECT_EQ(nullptr, FindPreviewChild(box.Window())) << c.Name;
    }
    EXPECT_TRUE(boxes_.Seen().empty());
}

}  // namespace
