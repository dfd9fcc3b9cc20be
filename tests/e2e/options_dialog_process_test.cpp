// The real program's options dialog, driven from this process as a user
// drives it, with the registry and the screen as the witnesses.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

#include "resources/program_messages.h"
#include "settings/options_rules.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/options_dialog_driver.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_paths.h"

namespace {

// The per-user Run key, where the autostart boxes write the program's command.
const wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t DesktopKey[] = L"Control Panel\\Desktop";

class OptionsDialogProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an empty program registry, with the install folder recorded under
        // the program key's Path value.
        ClearSkyvaneRegistry();
        folder_ = MakeInstallFolder(L"options-process", {{L"cube.skvw", L"Cube.skvw"}});
        SetRegistryText(ProgramKey, L"Path", folder_);
    }
    void TearDown() override
    {
        // Any message box the program showed during the test becomes a failure, reported with its
        // caption and text.
        for (const SeenMessageBox& box : boxes_.Seen())
            ADD_FAILURE() << "message box: " << Narrow(box.Caption) << ": " << Narrow(box.Text);
        ClearSkyvaneRegistry();
    }

    // Switched off ("-z") or rendering (no argument).
    void Start(SkyvaneProcess& program, const wchar_t* arguments)
    {
        // Any non-empty argument takes the switched-off start; the tests pass only "-z" or "".
        if (arguments[0] != L'\0') {
            host_ = StartSwitchedOff(program, boxes_, folder_);
        } else {
            // Start-up is over once the program has stored the wallpaper again.
            DeleteRegistryValue(ProgramKey, L"PathToLastWp");
            // The ASSERTs here only leave this helper, so callers wrap Start in
            // ASSERT_NO_FATAL_FAILURE to stop the test.
            ASSERT_TRUE(program.Start(folder_ + L"\\Skyvane.exe", folder_, arguments));
            boxes_.WatchProcess(program.Id());
            host_ = program.WaitForHostWindow(20000);
        }
        ASSERT_NE(nullptr, host_);
        // Both paths wait up to 20 seconds for the program to finish starting before the dialog is
        // opened.
        ASSERT_TRUE(program.WaitUntilStarted(20000));
    }
    HWND Open(SkyvaneProcess& program)
    {
        // SendMessageW returns only once the program has handled the command, then the dialog is
        // looked for in its process for up to 10 seconds.
        SendMessageW(host_, WM_COMMAND, IDM_OPTIONS, 0);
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
    // Where the tray menu was opened: the dialog opens on that monitor.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 20, GetSystemMetrics(SM_CYSCREEN) - 10);
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    // A second open command while the dialog is up; the count must stay at one.
    SendMessageW(host_, WM_COMMAND, IDM_OPTIONS, 0);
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
    // The layered alpha of 220 out of 255 makes the dialog partly see-through.
    EXPECT_EQ(220, alpha);
    EXPECT_TRUE(flags & LWA_ALPHA);
    // Centred in the space the taskbar leaves.
    RECT workArea, own;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    GetWindowRect(dialog, &own);
    // Both centres come from integer halving, so a tolerance of 1 pixel absorbs the rounding.
    EXPECT_NEAR((workArea.left + workArea.right) / 2, (own.left + own.right) / 2, 1);
    EXPECT_NEAR((workArea.top + workArea.bottom) / 2, (own.top + own.bottom) / 2, 1);

    const struct {
        int Id;
        const wchar_t* Class;
        // The combo box style lives in the low two bits (CBS_DROPDOWNLIST is 3), a button's in
        // BS_TYPEMASK; -1 skips the check for statics.
        LONG Kind;  // the button or list style, or -1
        bool Visible;
    } controls[] = {
        {IDC_DEFAULT, L"Button", BS_PUSHBUTTON, true},   {IDC_EXIT, L"Button", BS_PUSHBUTTON, true},
        {IDC_WINDOWS_GROUP, L"Button", BS_GROUPBOX, true},     {IDC_STARTUP, L"Button", BS_AUTOCHECKBOX, true},
        {IDC_START_SWITCHED_OFF, L"Button", BS_AUTOCHECKBOX, true}, {IDC_WALLPAPERS_GROUP, L"Button", BS_GROUPBOX, true},
        {IDC_SLOW_DOWN, L"Button", BS_AUTOCHECKBOX, true}, {IDC_AUTO_CHANGE, L"Button", BS_AUTOCHECKBOX, true},
        {IDC_LANGUAGE_LABEL, L"Static", -1, true},              {IDC_CAMERA_GROUP, L"Button", BS_GROUPBOX, true},
        {IDC_CAMERA_CHANGE, L"Button", BS_AUTOCHECKBOX, true}, {IDC_BORDER_ROTATE, L"Button", BS_AUTOCHECKBOX, true},
        {IDC_CURSOR_ROTATE, L"Button", BS_AUTOCHECKBOX, true}, {IDC_GRAPHICS_GROUP, L"Button", BS_GROUPBOX, true},
        {IDC_EYES, L"Button", BS_AUTOCHECKBOX, true}, {IDC_ZOOM, L"Button", BS_AUTOCHECKBOX, true},
        {IDC_MESH_MODE, L"Button", BS_AUTOCHECKBOX, true}, {IDC_SHOW_FPS, L"Button", BS_AUTOCHECKBOX, true},
        {IDC_LANGUAGE_LIST, L"ComboBox", CBS_DROPDOWNLIST, true}, {IDC_AUTO_CHANGE_LIST, L"ComboBox", CBS_DROPDOWNLIST, true},
        {IDC_CAMERA_LIST, L"ComboBox", CBS_DROPDOWNLIST, true}, {IDC_QUALITY_LIST, L"ComboBox", CBS_DROPDOWNLIST, true},
        {IDC_SCREENSAVER, L"Button", BS_AUTOCHECKBOX, true}, {IDC_CAPTIONS, L"Button", BS_AUTOCHECKBOX, true},
        {IDC_FONT, L"Button", BS_PUSHBUTTON, true},   {IDC_FONT_LIST, L"ComboBox", CBS_DROPDOWNLIST, false},
        {IDC_COLOUR_LIST, L"ComboBox", CBS_DROPDOWNLIST, false}, {IDC_SIZE_LIST, L"ComboBox", CBS_DROPDOWNLIST, false},
        {IDC_QUALITY_LABEL, L"Static", -1, true},
    };
    for (const auto& c : controls) {
        HWND control = GetDlgItem(dialog, c.Id);
        ASSERT_NE(nullptr, control) << c.Id;
        wchar_t className[32] = {};
        GetClassNameW(control, className, 32);
        EXPECT_EQ(0, lstrcmpiW(c.Class, className)) << c.Id;
        const LONG controlStyle = GetWindowLongW(control, GWL_STYLE);
        if (c.Kind >= 0) {
            // With the class Button the mask is BS_TYPEMASK; otherwise 3, the combo box type bits.
            EXPECT_EQ(c.Kind, controlStyle & (lstrcmpiW(c.Class, L"Button") == 0 ? BS_TYPEMASK : 3)) << c.Id;
        }
        // The font, colour and size lists are expected hidden until the font button is pressed.
        EXPECT_EQ(c.Visible, IsControlVisible(dialog, c.Id)) << c.Id;
    }
    EXPECT_EQ(L"Options", WindowText(dialog));
    EXPECT_EQ(9, ListItemCount(dialog, IDC_LANGUAGE_LIST));
    // With rendering switched off, all three quality items are listed.
    EXPECT_EQ(3, ListItemCount(dialog, IDC_QUALITY_LIST)) << "switched off, every quality is offered";

    ClickControl(dialog, IDC_EXIT);
    EXPECT_FALSE(IsWindow(dialog)) << "Exit closes it";
    dialog = Open(program);
    ASSERT_NE(nullptr, dialog) << "and the command opens it again";
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog)) << "the cancel command closes it";
    // Left open on purpose: the exit through the menu has to work with the dialog still up.
    ASSERT_NE(nullptr, Open(program));
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));
    EXPECT_TRUE(boxes_.Seen().empty());
}

// The system's scale, which a program reads as it starts, set for the
// programs the test starts and put back as it was afterwards.
class SystemScale {
public:
    // Remembers the user's LogPixels value; had_ is true only when a DWORD was read.
    SystemScale()
    {
        DWORD size = sizeof(saved_);
        had_ = RegGetValueW(HKEY_CURRENT_USER, DesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &saved_, &size) ==
               ERROR_SUCCESS;
    }
    // Puts back the saved value, or removes LogPixels when there was none before.
    ~SystemScale()
    {
        if (had_)
            Set(saved_);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, DesktopKey, L"LogPixels");
    }
    // Only new processes see the change, so it is set before each program starts.
    static void Set(DWORD dpi)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, DesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof(dpi));
    }

private:
    DWORD saved_ = 0;
    bool had_ = false;
};

TEST_F(OptionsDialogProcess, AtASystemScaleOf100150And200PercentTheDialogGrowsWithEveryControlInsideAndApart)
{
    SystemScale restored;
    LONG width = 0, height = 0;
    // 96 must come first: its width and height are the baseline the later scales are divided by.
    for (DWORD dpi : {96u, 144u, 192u}) {
        SystemScale::Set(dpi);
        SkyvaneProcess program;
        ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
        HWND dialog = Open(program);
        ASSERT_NE(nullptr, dialog) << dpi;
        // Clicking the font button shows the hidden lists, so their layout is checked too.
        ClickControl(dialog, IDC_FONT);  // the caption's lists shown too
        for (const std::string& fault : DialogLayoutFaults(dialog))
            ADD_FAILURE() << dpi << " dpi: " << fault;
        RECT own;
        GetWindowRect(dialog, &own);
        if (dpi == 96) {
            width = own.right - own.left;
            height = own.bottom - own.top;
        }
        // Guards the divisions below against a zero baseline.
        ASSERT_GT(width, 0);
        // Dialog units follow the font's average letter, which the font's
        // hinting rounds by the pixel: the dialog grows about as the scale.
        const double scale = dpi / 96.0;
        const double wider = static_cast<double>(own.right - own.left) / width;
        const double taller = static_cast<double>(own.bottom - own.top) / height;
        // At 144 dpi the scale is 1.5, so the dialog must come out between 1.425 and 1.8 times its
        // 96 dpi width; at 192 dpi between 1.9 and 2.4.
        EXPECT_GT(wider, scale * 0.95) << dpi << " dpi: the width";
        EXPECT_LT(wider, scale * 1.2) << dpi << " dpi: the width";
        EXPECT_GT(taller, scale * 0.95) << dpi << " dpi: the height";
        EXPECT_LT(taller, scale * 1.2) << dpi << " dpi: the height";
        EXPECT_EQ(0u, program.ExitThroughMenu(15000)) << dpi;
    }
}

TEST_F(OptionsDialogProcess, AutostartBoxesWriteTheRunValueTheMomentTheyChange)
{
    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    // The Run value holds the program's quoted full path followed by a switch.
    const std::wstring command = L"\"" + folder_ + L"\\Skyvane.exe\"";
    EXPECT_FALSE(IsControlEnabled(dialog, IDC_START_SWITCHED_OFF)) << "off without autostart";

    // Ticking autostart also ticks and enables the switched-off box, so the value is written with
    // "-z".
    ClickControl(dialog, IDC_STARTUP);
    EXPECT_EQ(command + L" -z", RegistryText(RunKey, L"Skyvane"));
    EXPECT_TRUE(IsControlChecked(dialog, IDC_START_SWITCHED_OFF));
    EXPECT_TRUE(IsControlEnabled(dialog, IDC_START_SWITCHED_OFF));
    // Unticking the switched-off box rewrites the value with "-a"; ticking it again gives "-z"
    // back.
    ClickControl(dialog, IDC_START_SWITCHED_OFF);
    EXPECT_EQ(command + L" -a", RegistryText(RunKey, L"Skyvane"));
    ClickControl(dialog, IDC_START_SWITCHED_OFF);
    EXPECT_EQ(command + L" -z", RegistryText(RunKey, L"Skyvane"));
    // Unticking autostart removes the value, and the switched-off box is unticked and disabled.
    ClickControl(dialog, IDC_STARTUP);
    EXPECT_FALSE(RegistryValueExists(RunKey, L"Skyvane"));
    EXPECT_FALSE(IsControlChecked(dialog, IDC_START_SWITCHED_OFF));
    EXPECT_FALSE(IsControlEnabled(dialog, IDC_START_SWITCHED_OFF));

    // A Run key that cannot be opened: the box goes back, nothing changes.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_CURRENT_USER, RunKey));
    // With no Run key the click is undone: the box stays unticked and no value appears.
    ClickControl(dialog, IDC_STARTUP);
    EXPECT_FALSE(IsControlChecked(dialog, IDC_STARTUP));
    EXPECT_FALSE(IsControlEnabled(dialog, IDC_START_SWITCHED_OFF));
    EXPECT_FALSE(RegistryValueExists(RunKey, L"Skyvane"));
    HKEY run = nullptr;
    // The Run key is created again so the user's autostart entries have a key afterwards.
    RegCreateKeyExW(HKEY_CURRENT_USER, RunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &run, nullptr);
    RegCloseKey(run);

    EXPECT_EQ(0u, program.ExitThroughMenu(15000));
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(OptionsDialogProcess, ScreenSaverBoxRegistersTheScreenSaverOnlyWhenItIsInstalled)
{
    // The user's screen saver values are saved first and written back at the end of the test.
    const std::wstring savedSaver = RegistryText(DesktopKey, L"SCRNSAVE.EXE");
    const std::wstring savedActive = RegistryText(DesktopKey, L"ScreenSaveActive");
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring installed = std::wstring(system) + L"\\Driftglass.scr";
    // The screen saver file is removed, and the registry set to no saver and inactive, so the
    // first click meets nothing installed.
    DeleteFileW(installed.c_str());
    DeleteRegistryValue(DesktopKey, L"SCRNSAVE.EXE");
    SetRegistryText(DesktopKey, L"ScreenSaveActive", L"0");

    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    // With no screen saver file in the system folder the click is undone and the registry is
    // untouched.
    ClickControl(dialog, IDC_SCREENSAVER);
    EXPECT_FALSE(IsControlChecked(dialog, IDC_SCREENSAVER)) << "no Driftglass.scr in the system folder";
    EXPECT_FALSE(RegistryValueExists(DesktopKey, L"SCRNSAVE.EXE"));
    EXPECT_EQ(L"0", RegistryText(DesktopKey, L"ScreenSaveActive"));

    CopyFileOrFail(DriftglassScrPath(), installed);
    wchar_t shortPath[MAX_PATH] = {};
    // The registered path is expected in its short form, so the test asks the system for the same
    // form.
    ASSERT_NE(0u, GetShortPathNameW(installed.c_str(), shortPath, MAX_PATH));
    ClickControl(dialog, IDC_SCREENSAVER);
    EXPECT_TRUE(IsControlChecked(dialog, IDC_SCREENSAVER));
    EXPECT_EQ(std::wstring(shortPath), RegistryText(DesktopKey, L"SCRNSAVE.EXE"));
    EXPECT_EQ(L"1", RegistryText(DesktopKey, L"ScreenSaveActive"));
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));

    // The next start knows its own registration.
    SkyvaneProcess again;
    ASSERT_NO_FATAL_FAILURE(Start(again, L"-z"));
    dialog = Open(again);
    ASSERT_NE(nullptr, dialog);
    // The second program finds its own registration in the registry and shows the box ticked.
    EXPECT_TRUE(IsControlChecked(dialog, IDC_SCREENSAVER));
    ClickControl(dialog, IDC_SCREENSAVER);
    EXPECT_FALSE(RegistryValueExists(DesktopKey, L"SCRNSAVE.EXE"));
    EXPECT_EQ(L"1", RegistryText(DesktopKey, L"ScreenSaveActive")) << "only the choice of screen saver goes";
    EXPECT_EQ(0u, again.ExitThroughMenu(15000));
    EXPECT_TRUE(boxes_.Seen().empty());

    DeleteFileW(installed.c_str());
    // A saved text of "<missing>" is taken as no value: the saver value stays deleted and
    // ScreenSaveActive is removed.
    if (savedSaver != L"<missing>")
        SetRegistryText(DesktopKey, L"SCRNSAVE.EXE", savedSaver);
    if (savedActive == L"<missing>")
        DeleteRegistryValue(DesktopKey, L"ScreenSaveActive");
    else
        SetRegistryText(DesktopKey, L"ScreenSaveActive", savedActive);
}

TEST_F(OptionsDialogProcess, ShowFpsTickedWhileSwitchedOffShowsTheOverlayAfterTheResume)
{
    // The screen area where the frame-rate overlay is looked for, and the grey its pixels are
    // counted in.
    const RECT overlay = {100, 42, 230, 280};
    const COLORREF overlayGrey = RGB(192, 192, 192);
    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    // Ticked while switched off, then the dialog is closed before the resume.
    ClickControl(dialog, IDC_SHOW_FPS);
    ClickControl(dialog, IDC_EXIT);
    // The screen is painted a known colour first, so only drawn frames can change the corner
    // pixel.
    ASSERT_TRUE(PaintScreen(RGB(10, 60, 110)));
    DWORD_PTR result = 0;
    // Sent with a 30 second timeout; a zero result means the program did not answer the resume.
    ASSERT_NE(0, SendMessageTimeoutW(host_, WM_ANOTHER_INSTANCE, 0, 0, SMTO_NORMAL, 30000, &result)) << "resume";
    ASSERT_TRUE(WaitForScreenPixel(ScreenCorner(), RGB(210, 210, 210), 15000)) << "frames drawn after the resume";
    // More than 50 grey pixels in the area, polled every 100 ms for up to 10 seconds.
    EXPECT_TRUE(WaitFor([&] { return CountScreenPixels(overlay, overlayGrey) > 50; }, 10000, 100))
        << "the frame-rate overlay is drawn";
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));
    // The ticked box is stored as "1" at exit.
    EXPECT_EQ(L"1", RegistryText(OptionsKey, L"ShowFPS"));
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(OptionsDialogProcess, ChangesAreStoredAtExitAndTheLanguageCarriesToTheNextStart)
{
    SkyvaneProcess program;
    ASSERT_NO_FATAL_FAILURE(Start(program, L"-z"));
    HWND dialog = Open(program);
    ASSERT_NE(nullptr, dialog);
    // Each click flips one box from its starting value; the table below holds the values expected
    // at exit.
    for (int box : {IDC_SLOW_DOWN, IDC_BORDER_ROTATE, IDC_CURSOR_ROTATE, IDC_EYES, IDC_ZOOM, IDC_MESH_MODE})
        ClickControl(dialog, box);
    // Worked through the table: item 2 of the auto-change list is stored as 10, item 3 of the
    // camera list as 3, item 2 of the quality list as 3.
    PickItem(dialog, IDC_AUTO_CHANGE_LIST, 2);
    PickItem(dialog, IDC_CAMERA_LIST, 3);
    PickItem(dialog, IDC_QUALITY_LIST, 2);
    // The font button shows the colour and size lists before items are picked from them; item 9 of
    // colours is stored as -65536, item 11 of sizes as 140.
    ClickControl(dialog, IDC_FONT);
    PickItem(dialog, IDC_COLOUR_LIST, 9);
    PickItem(dialog, IDC_SIZE_LIST, 11);
    // Item 5 is the language stored as RU; the Exit button's text changes at once to the RU.ini
    // entry for it.
    PickItem(dialog, IDC_LANGUAGE_LIST, 5);
    const std::wstring russian = folder_ + L"\\Lang\\RU.ini";
    EXPECT_TRUE(LanguageFileText(russian, L"OPT_DIALOG", IDC_EXIT) == ControlText(dialog, IDC_EXIT));
    EXPECT_EQ(0u, program.ExitThroughMenu(15000));

    const struct {
        const wchar_t* Name;
        const wchar_t* Text;
    } stored[] = {
        {L"ShutSlowDown", L"0"}, {L"BorderRotate", L"0"}, {L"CursorRotate", L"1"},     {L"WhelEyesRotate", L"0"},
        {L"WhelZoom", L"0"},     {L"MeshMode", L"1"},     {L"AutoChangeW", L"10"},     {L"ChangeCamPos", L"3"},
        {L"GraphicsQuality", L"3"}, {L"FontColor", L"-65536"}, {L"FontSize", L"140"},
    };
    // The registry is read only after exit, the point at which the changes are stored.
    for (const auto& value : stored)
        EXPECT_EQ(value.Text, RegistryText(OptionsKey, value.Name)) << Narrow(value.Name);
    EXPECT_EQ(L"RU", RegistryText(ProgramKey, L"Language"));

    SkyvaneProcess again;
    ASSERT_NO_FATAL_FAILURE(Start(again, L"-z"));
    dialog = Open(again);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(5, SelectedListItem(dialog, IDC_LANGUAGE_LIST));
    // The entry numbered 1000 of RU.ini is compared with the dialog's caption, IDC_STARTUP's entry
    // with that box's text.
    EXPECT_TRUE(LanguageFileText(russian, L"OPT_DIALOG", 1000) == WindowText(dialog));
    EXPECT_TRUE(LanguageFileText(russian, L"OPT_DIALOG", IDC_STARTUP) == ControlText(dialog, IDC_STARTUP));
    EXPECT_EQ(2, SelectedListItem(dialog, IDC_AUTO_CHANGE_LIST));
    EXPECT_EQ(3, SelectedListItem(dialog, IDC_CAMERA_LIST));
    EXPECT_EQ(0u, again.ExitThroughMenu(15000));
    EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(OptionsDialogProcess, DefaultRestoresEveryOptionRenderingOrSwitchedOff)
{
    // SetUp is called again by hand each round, so the second round starts from an empty registry
    // as well; TearDown runs once, after both.
    for (const wchar_t* arguments : {L"-z", L""}) {
        SetUp();
        const std::string mode = arguments[0] != L'\0' ? "switched off" : "rendering";
        // Non-default values written before the start, which the program loads and the Default
        // button must replace.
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
        // Default writes every option; in the rendering round the program must go on drawing
        // frames afterwards.
        ClickControl(dialog, IDC_DEFAULT);
        if (arguments[0] == L'\0') {
            ASSERT_TRUE(PaintScreen(RGB(10, 60, 110)));
            EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), RGB(210, 210, 210), 15000)) << "frames go on";
        }
        // Default turns autostart on in the switched-off form.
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
        // Default leaves the chosen language as it was.
        EXPECT_EQ(L"DE", RegistryText(ProgramKey, L"Language")) << mode;
        EXPECT_TRUE(boxes_.Seen().empty()) << mode;
    }
}

}  // namespace
