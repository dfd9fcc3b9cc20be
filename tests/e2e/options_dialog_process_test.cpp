// The real program's options dialog, driven from this process as a user
// drives it, with the registry and the screen as the witnesses.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/options_dialog_driver.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_paths.h"

namespace {

const wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t DesktopKey[] = L"Control Panel\\Desktop";
const UINT OptionsCommand = 1002;

class OptionsDialogProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        folder_ = MakeInstallFolder(L"options-process", {{L"cube.skvw", L"Cube.skvw"}});
        SetRegistryText(ProgramKey, L"Path", folder_);
    }
    void TearDown() override
    {
        for (const SeenMessageBox& box : boxes_.Seen())
            ADD_FAILURE() << "message box: " << Narrow(box.Caption) << ": " << Narrow(box.Text);
        ClearSkyvaneRegistry();
    }

    // Switched off ("-z") or rendering (no argument).
    void Start(SkyvaneProcess& program, const wchar_t* arguments)
    {
        const bool switchedOff = arguments[0] != L'\0';
        // Start-up is over once the program has stored the wallpaper again.
        DeleteRegistryValue(ProgramKey, L"PathToLastWp");
        ASSERT_TRUE(program.Start(folder_ + L"\\Skyvane.exe", switchedOff ? L"C:\\" : folder_, arguments));
        boxes_.WatchProcess(program.Id());
        host_ = program.WaitForHostWindow(20000);
        ASSERT_NE(nullptr, host_);
        ASSERT_TRUE(program.WaitUntilStarted(20000));
    }
    HWND Open(SkyvaneProcess& program)
    {
        SendMessageW(host_, WM_COMMAND, OptionsCommand, 0);
        return WaitForOptionsDialog(program.Id(), 10000);
    }

    std::wstring folder_;
    HWND host_ = nullptr;
    MessageBoxWatcher boxes_;
};

TEST_F(OptionsDialogProcess, OpensOnceCentredAndTranslucentWithTheTemplatesControls)
{
    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    SendMessageW(host_, WM_COMMAND, OptionsCommand, 0);
    EXPECT_EQ(1, CountOptionsDialogs(program.Id())) << "a second command opens no second dialog";

    const LONG style = GetWindowLongW(dialog, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_EQ(0, style & WS_CAPTION) << "no caption bar";
    EXPECT_EQ(0, style & WS_SYSMENU);
    EXPECT_EQ(nullptr, GetWindow(dialog, GW_OWNER));
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(dialog, nullptr, &alpha, &flags));
    EXPECT_EQ(220, alpha);
    EXPECT_TRUE(flags & LWA_ALPHA);
    RECT desktop, own;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(dialog, &own);
    EXPECT_NEAR(desktop.right / 2, (own.left + own.right) / 2, 1);
    EXPECT_NEAR(desktop.bottom / 2, (own.top + own.bottom) / 2, 1);

    const struct {
        int Id;
        const wchar_t* Class;
        LONG Kind;  // the button or list style, or -1
        bool Visible;
    } controls[] = {
        {1021, L"Button", BS_PUSHBUTTON, true},   {1022, L"Button", BS_PUSHBUTTON, true},
        {1001, L"Button", BS_GROUPBOX, true},     {1002, L"Button", BS_AUTOCHECKBOX, true},
        {1003, L"Button", BS_AUTOCHECKBOX, true}, {1007, L"Button", BS_GROUPBOX, true},
        {1004, L"Button", BS_AUTOCHECKBOX, true}, {1008, L"Button", BS_AUTOCHECKBOX, true},
        {1005, L"Static", -1, true},              {1011, L"Button", BS_GROUPBOX, true},
        {1012, L"Button", BS_AUTOCHECKBOX, true}, {1013, L"Button", BS_AUTOCHECKBOX, true},
        {1014, L"Button", BS_AUTOCHECKBOX, true}, {1017, L"Button", BS_GROUPBOX, true},
        {1015, L"Button", BS_AUTOCHECKBOX, true}, {1016, L"Button", BS_AUTOCHECKBOX, true},
        {1019, L"Button", BS_AUTOCHECKBOX, true}, {1020, L"Button", BS_AUTOCHECKBOX, true},
        {1024, L"ComboBox", CBS_DROPDOWNLIST, true}, {1025, L"ComboBox", CBS_DROPDOWNLIST, true},
        {1026, L"ComboBox", CBS_DROPDOWNLIST, true}, {1027, L"ComboBox", CBS_DROPDOWNLIST, true},
        {1006, L"Button", BS_AUTOCHECKBOX, true}, {1009, L"Button", BS_AUTOCHECKBOX, true},
        {1010, L"Button", BS_PUSHBUTTON, true},   {1040, L"ComboBox", CBS_DROPDOWNLIST, false},
        {1041, L"ComboBox", CBS_DROPDOWNLIST, false}, {1043, L"ComboBox", CBS_DROPDOWNLIST, false},
        {1018, L"Static", -1, true},
    };
    for (const auto& c : controls) {
        HWND control = GetDlgItem(dialog, c.Id);
        ASSERT_NE(nullptr, control) << c.Id;
        wchar_t className[32] = {};
        GetClassNameW(control, className, 32);
        EXPECT_EQ(0, lstrcmpiW(c.Class, className)) << c.Id;
        const LONG controlStyle = GetWindowLongW(control, GWL_STYLE);
        if (c.Kind >= 0) {
            EXPECT_EQ(c.Kind, controlStyle & (lstrcmpiW(c.Class, L"Button") == 0 ? BS_TYPEMASK : 3)) << c.Id;
        }
        EXPECT_EQ(c.Visible, IsControlVisible(dialog, c.Id)) << c.Id;
    }
    EXPECT_EQ(L"Options", WindowText(dialog));
    EXPECT_EQ(9, ListItemCount(dialog, 1024));
    EXPECT_EQ(3, ListItemCount(dialog, 1027)) << "switched off, every quality is offered";

    ClickControl(dialog, 1022);
    EXPECT_FALSE(IsWindow(dialog)) << "Exit closes it";
    dialog = Open(program);
    ASSERT_NE(nullptr, dialog) << "and the command opens it again";
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog)) << "the cancel command closes it";
    ASSERT_NE(nullptr, Open(program));
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(OptionsDialogProcess, AutostartBoxesWriteTheRunValueTheMomentTheyChange)
{
    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    const std::wstring command = L"\"" + folder_ + L"\\Skyvane.exe\"";
    EXPECT_FALSE(IsControlEnabled(dialog, 1003)) << "off without autostart";

    ClickControl(dialog, 1002);
    EXPECT_EQ(command + L" -z", RegistryText(RunKey, L"Skyvane"));
    EXPECT_TRUE(IsControlChecked(dialog, 1003));
    EXPECT_TRUE(IsControlEnabled(dialog, 1003));
    ClickControl(dialog, 1003);
    EXPECT_EQ(command + L" -a", RegistryText(RunKey, L"Skyvane"));
    ClickControl(dialog, 1003);
    EXPECT_EQ(command + L" -z", RegistryText(RunKey, L"Skyvane"));
    ClickControl(dialog, 1002);
    EXPECT_FALSE(RegistryValueExists(RunKey, L"Skyvane"));
    EXPECT_FALSE(IsControlChecked(dialog, 1003));
    EXPECT_FALSE(IsControlEnabled(dialog, 1003));

    // A Run key that cannot be opened: the box goes back, nothing changes.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_CURRENT_USER, RunKey));
    ClickControl(dialog, 1002);
    EXPECT_FALSE(IsControlChecked(dialog, 1002));
    EXPECT_FALSE(IsControlEnabled(dialog, 1003));
    EXPECT_FALSE(RegistryValueExists(RunKey, L"Skyvane"));
    HKEY run = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, RunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &run, nullptr);
    RegCloseKey(run);

    EXPECT_EQ(0u, program.ExitThroughMenu(15000));
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(OptionsDialogProcess, ScreenSaverBoxRegistersTheScreenSaverOnlyWhenItIsInstalled)
{
    const std::wstring savedSaver = RegistryText(DesktopKey, L"SCRNSAVE.EXE");
    const std::wstring savedActive = RegistryText(DesktopKey, L"ScreenSaveActive");
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring installed = std::wstring(system) + L"\\Driftglass.scr";
    DeleteFileW(installed.c_str());
    DeleteRegistryValue(DesktopKey, L"SCRNSAVE.EXE");
    SetRegistryText(DesktopKey, L"ScreenSaveActive", L"0");

    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    ClickControl(dialog, 1006);
    EXPECT_FALSE(IsControlChecked(dialog, 1006)) << "no Driftglass.scr in the system folder";
    EXPECT_FALSE(RegistryValueExists(DesktopKey, L"SCRNSAVE.EXE"));
    EXPECT_EQ(L"0", RegistryText(DesktopKey, L"ScreenSaveActive"));

    CopyFileOrFail(DriftglassScrPath(), installed);
    wchar_t shortPath[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameW(installed.c_str(), shortPath, MAX_PATH));
    ClickControl(dialog, 1006);
    EXPECT_TRUE(IsControlChecked(dialog, 1006));
    EXPECT_EQ(std::wstring(shortPath), RegistryText(DesktopKey, L"SCRNSAVE.EXE"));
    EXPECT_EQ(L"1", RegistryText(DesktopKey, L"ScreenSaveActive"));
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));

    // The next start knows its own registration.
    SkyvaneProcess again;
    ASSERT_NO_FATAL_FAILURE(Start(again, L"-z"));
    dialog = Open(again);
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(IsControlChecked(dialog, 1006));
    ClickControl(dialog, 1006);
    EXPECT_FALSE(RegistryValueExists(DesktopKey, L"SCRNSAVE.EXE"));
    EXPECT_EQ(L"1", RegistryText(DesktopKey, L"ScreenSaveActive")) << "only the choice of screen saver goes";
    EXPECT_EQ(0u, again.ExitThroughMenu(15000));
    EXPECT_TRUE(boxes_.Seen().empty());

    DeleteFileW(installed.c_str());
    if (savedSaver != L"<missing>")
        SetRegistryText(DesktopKey, L"SCRNSAVE.EXE", savedSaver);
    if (savedActive == L"<missing>")
        DeleteRegistryValue(DesktopKey, L"ScreenSaveActive");
    else
        SetRegistryText(DesktopKey, L"ScreenSaveActive", savedActive);
}

TEST_F(OptionsDialogProcess, ShowFpsTickedWhileSwitchedOffShowsTheOverlayAfterTheResume)
{
    const RECT overlay = {100, 42, 230, 280};
    const COLORREF overlayGrey = RGB(192, 192, 192);
    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    ClickControl(dialog, 1020);
    ClickControl(dialog, 1022);
    ASSERT_TRUE(PaintScreen(RGB(10, 60, 110)));
    DWORD_PTR result = 0;
    ASSERT_NE(0, SendMessageTimeoutW(host_, WM_USER + 34, 0, 0, SMTO_NORMAL, 30000, &result)) << "resume";
    ASSERT_TRUE(WaitForScreenPixel(ScreenCorner(), RGB(210, 210, 210), 15000)) << "frames drawn after the resume";
    EXPECT_TRUE(WaitFor([&] { return CountScreenPixels(overlay, overlayGrey) > 50; }, 10000, 100))
        << "the frame-rate overlay is drawn";
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));
    EXPECT_EQ(L"1", RegistryText(OptionsKey, L"ShowFPS"));
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(OptionsDialogProcess, ChangesAreStoredAtExitAndTheLanguageCarriesToTheNextStart)
{
    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    for (int box : {1004, 1013, 1014, 1015, 1016, 1019})
        ClickControl(dialog, box);
    PickItem(dialog, 1025, 2);
    PickItem(dialog, 1026, 3);
    PickItem(dialog, 1027, 2);
    ClickControl(dialog, 1010);
    PickItem(dialog, 1041, 9);
    PickItem(dialog, 1043, 11);
    PickItem(dialog, 1024, 5);
    const std::wstring russian = folder_ + L"\\Lang\\RU.ini";
    EXPECT_TRUE(LanguageFileText(russian, L"OPT_DIALOG", 1022) == ControlText(dialog, 1022));
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));

    const struct {
        const wchar_t* Name;
        const wchar_t* Text;
    } stored[] = {
        {L"ShutSlowDown", L"0"}, {L"BorderRotate", L"0"}, {L"CursorRotate", L"1"},     {L"WhelEyesRotate", L"0"},
        {L"WhelZoom", L"0"},     {L"MeshMode", L"1"},     {L"AutoChangeW", L"10"},     {L"ChangeCamPos", L"3"},
        {L"GraphicsQuality", L"3"}, {L"FontColor", L"-65536"}, {L"FontSize", L"140"},
    };
    for (const auto& value : stored)
        EXPECT_EQ(value.Text, RegistryText(OptionsKey, value.Name)) << Narrow(value.Name);
    EXPECT_EQ(L"RU", RegistryText(ProgramKey, L"Language"));

    SkyvaneProcess again;
    ASSERT_NO_FATAL_FAILURE(Start(again, L"-z"));
    dialog = Open(again);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(5, SelectedListItem(dialog, 1024));
    EXPECT_TRUE(LanguageFileText(russian, L"OPT_DIALOG", 1000) == WindowText(dialog));
    EXPECT_TRUE(LanguageFileText(russian, L"OPT_DIALOG", 1002) == ControlText(dialog, 1002));
    EXPECT_EQ(2, SelectedListItem(dialog, 1025));
    EXPECT_EQ(3, SelectedListItem(dialog, 1026));
    EXPECT_EQ(0u, again.ExitThroughMenu(15000));
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(OptionsDialogProcess, DefaultRestoresEveryOptionRenderingOrSwitchedOff)
{
    for (const wchar_t* arguments : {L"-z", L""}) {
        SetUp();
        const std::string mode = arguments[0] != L'\0' ? "switched off" : "rendering";
        SetRegistryText(OptionsKey, L"ShowFPS", L"1");
        SetRegistryText(OptionsKey, L"MeshMode", L"1");
        SetRegistryText(OptionsKey, L"UseCaptions", L"0");
        SetRegistryText(OptionsKey, L"FontSize", L"40");
        SetRegistryText(OptionsKey, L"CursorRotate", L"1");
        SetRegistryText(ProgramKey, L"Language", L"DE");
        SkyvaneProcess program;
        ASSERT_NO_FATAL_FAILURE(Start(program, arguments));
        HWND dialog = Open(program);
        ASSERT_NE(nullptr, dialog) << mode;
        ClickControl(dialog, 1021);
        if (arguments[0] == L'\0') {
            ASSERT_TRUE(PaintScreen(RGB(10, 60, 110)));
            EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), RGB(210, 210, 210), 15000)) << "frames go on";
        }
        EXPECT_EQ(L"\"" + folder_ + L"\\Skyvane.exe\" -z", RegistryText(RunKey, L"Skyvane")) << mode;
        EXPECT_EQ(0u, program.ExitThroughMenu(15000)) << mode;
        const struct {
            const wchar_t* Name;
            const wchar_t* Text;
        } stored[] = {
            {L"ShutSlowDown", L"1"}, {L"AutoChangeW", L"30"},   {L"ChangeCamPos", L"2"},     {L"BorderRotate", L"1"},
            {L"CursorRotate", L"0"}, {L"WhelEyesRotate", L"1"}, {L"WhelZoom", L"1"},         {L"GraphicsQuality", L"1"},
            {L"MeshMode", L"0"},     {L"ShowFPS", L"0"},        {L"UseCaptions", L"1"},      {L"FontCaptions", L"Arial"},
            {L"FontColor", L"-1"},   {L"FontSize", L"70"},
        };
        for (const auto& value : stored)
            EXPECT_EQ(value.Text, RegistryText(OptionsKey, value.Name)) << mode << " " << Narrow(value.Name);
        EXPECT_EQ(L"DE", RegistryText(ProgramKey, L"Language")) << mode;
        EXPECT_TRUE(boxes_.Seen().empty()) << mode;
    }
}

}  // namespace
