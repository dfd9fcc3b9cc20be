// The options dialog and the language files in this process: the dialog
// over settings of the test's own, with effects that record what they were
// asked to do, and the program's own effects on a real device.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/program_options.h"
#include "app/program_settings.h"
#include "app/skyvane_state.h"
#include "render/camera_tour.h"
#include "render/frame_step.h"
#include "render/orbit_camera.h"
#include "render/scene_drawing.h"
#include "resources/program_messages.h"
#include "settings/language.h"
#include "settings/options_dialog.h"
#include "settings/options_rules.h"
#include "settings/program_folder.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/options_dialog_driver.h"
#include "tests/support/program_in_process.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

// What the dialog asked of the layers above it.
struct Requests {
    // Answer the Rendering effect gives. A test sets it false to stand for the switched-off
    // program, where the dialog is expected to ask nothing of the graphics, as GraphicsCalls
    // checks.
    bool Rendering = true;
    // Result MakeFpsFont hands back. With false, ticking Show FPS while rendering still counts one
    // font made but leaves ShowFPS false, as the "rendering, no font" case expects.
    bool FpsFontMakes = true;
    // Whether quality levels 1 to 3 can be offered, indexed by level minus one through
    // QualityOffered in Targets.
    bool Offered[3] = {true, true, true};
    // Each counter counts the calls made to the effect of the same name in Open.
    int RemakeCaptionFont = 0, DropCaptionFont = 0, MakeFpsFont = 0, DropFpsFont = 0;
    int RestoreRenderStates = 0, ReloadScene = 0, CancelTourMove = 0, HaltCamera = 0;
    // Sums only the effects that reach the device; CancelTourMove and HaltCamera move the camera
    // and are left out, so a zero here means nothing touched the graphics.
    int GraphicsCalls() const
    {
        return RemakeCaptionFont + DropCaptionFont + MakeFpsFont + DropFpsFont + RestoreRenderStates + ReloadScene;
    }
};
// Global because the effects wired in Open are lambdas without captures; SetUp resets it, since
// several tests call SetUp again for each of their cases.
Requests g_requests;

// Built-in texts in command-id order: BuildMenus and the tests index it by id - IDM_VISIT_SITE, so
// the ids from IDM_VISIT_SITE to IDM_EXIT must run without gaps over these six entries. These are
// the texts left when no language file is read.
const wchar_t* const BuiltInMenu[] = {L"Visit skyvane.app", L"Make screenshot", L"Options...", L"Wallpapers",
                                      L"Shutdown", L"Exit"};

// Looks the item up by command id; the zeroed buffer gives an empty string when nothing is copied,
// and a text longer than 127 characters comes back cut short.
std::wstring MenuText(HMENU menu, UINT id)
{
    wchar_t text[128] = {};
    GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
    return text;
}

// Opens the dialog over settings held by the fixture, a scratch copy of the language files and
// menus built here, so that each test can inspect settings_, the menus and g_requests directly.
class OptionsDialogInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_requests = Requests();
        // The dialog and ApplyLanguage read from the Lang folder under the program folder, so
        // pointing it at a scratch copy lets tests rewrite or delete files there.
        folder_ = MakeScratchFolder(L"options");
        CopyLanguageFiles(folder_);
        SetProgramFolder(folder_);
        AppSettings& s = settings_;
        lstrcpynW(s.Language, L"EN", 16);
        s.ShutSlowDown = true;
        // Values the Default button also gives (auto-change 30, camera interval 2.0, font size
        // 70), so a test changes only the field it looks at.
        s.AutoChangeW = 30;
        s.ChangeCamPos = true;
        s.ChangeCamInterval = 2.0f;
        s.BorderRotate = true;
        s.WhelEyesRotate = true;
        s.WhelZoom = true;
        s.GraphicsQuality = 1;
        s.UseCaptions = true;
        lstrcpynW(s.FontCaptions, L"Arial", 32);
        // Shown as item 6 of the colour list, which the font test calls teal; OptionsOnDevice
        // finds these pixels as 0x008080 once the alpha byte is masked off.
        s.FontColor = 0xFF008080;
        // Item 4 of the size list; item 9 is 120 and item 11 is 140.
        s.FontSize = 70;
        BuildMenus();
    }
    void TearDown() override
    {
        // DestroyMenu on the tray menu also destroys the Wallpapers submenu attached to it, so
        // wallpapers_ needs no call of its own.
        CloseOptionsDialog(state_);
        DestroyMenu(tray_);
        // Puts the program folder back so no later test reads the scratch files.
        SetProgramFolder(L"");
    }

    // Rebuilds the menus with the built-in English texts, so a test can tell whether a language
    // file reached them.
    void BuildMenus()
    {
        tray_ = CreatePopupMenu();
        wallpapers_ = CreatePopupMenu();
        // Open folder lives only in the submenu; tests look it up by IDM_OPEN_FOLDER in
        // wallpapers_.
        AppendMenuW(wallpapers_, MF_STRING, IDM_OPEN_FOLDER, L"Open folder");
        for (UINT id = IDM_VISIT_SITE; id <= IDM_EXIT; ++id) {
            MENUITEMINFOW item = {};
            item.cbSize = sizeof(item);
            // MIIM_SUBMENU is set only for the Wallpapers item; without it hSubMenu is ignored, so
            // the other items stay plain commands.
            item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | (id == IDM_WALLPAPERS ? MIIM_SUBMENU : 0);
            item.fType = MFT_STRING;
            item.wID = id;
            item.hSubMenu = id == IDM_WALLPAPERS ? wallpapers_ : nullptr;
            item.dwTypeData = const_cast<wchar_t*>(BuiltInMenu[id - IDM_VISIT_SITE]);
            // With fByPosition TRUE, position (UINT)-1 appends, so the items end up in id order.
            InsertMenuItemW(tray_, static_cast<UINT>(-1), TRUE, &item);
        }
    }

    // The menus the language code rewrites, and the quality check answered from
    // g_requests.Offered, where level 1 reads index 0.
    LanguageTargets Targets()
    {
        LanguageTargets targets;
        targets.TrayMenu = tray_;
        targets.WallpapersMenu = wallpapers_;
        targets.QualityOffered = [](unsigned char quality) { return g_requests.Offered[quality - 1]; };
        return targets;
    }

    // Wires state_ to settings_ and to recording effects before opening, because the dialog reads
    // them while it fills its controls; returns the dialog window, or null if it did not open.
    HWND Open()
    {
        state_.Settings = &settings_;
        state_.Language = Targets();
        OptionsEffects& e = state_.Effects;
        e.Rendering = [] { return g_requests.Rendering; };
        e.RemakeCaptionFont = [] { ++g_requests.RemakeCaptionFont; };
        e.DropCaptionFont = [] { ++g_requests.DropCaptionFont; };
        // Counts the call, then reports success or failure as FpsFontMakes says.
        e.MakeFpsFont = [] {
            ++g_requests.MakeFpsFont;
            return g_requests.FpsFontMakes;
        };
        e.DropFpsFont = [] { ++g_requests.DropFpsFont; };
        e.RestoreRenderStates = [] { ++g_requests.RestoreRenderStates; };
        e.ReloadScene = [] { ++g_requests.ReloadScene; };
        e.CancelTourMove = [] { ++g_requests.CancelTourMove; };
        e.HaltCamera = [] { ++g_requests.HaltCamera; };
        OpenOptionsDialog(state_, GetModuleHandleW(nullptr));
        return state_.Window;
    }

    // The file for a code: "RU" gives <folder>\Lang\RU.ini.
    std::wstring LangFile(const std::wstring& code) const { return folder_ + L"\\Lang\\" + code + L".ini"; }
    // Writes any file in the Lang folder, the LANGUAGES.ini index included, so a test can lay out
    // its own languages.
    void WriteLang(const std::wstring& name, const std::string& content) const
    {
        WriteTextFile(folder_ + L"\\Lang\\" + name, content);
    }

    std::wstring folder_;
    AppSettings settings_;
    OptionsDialogState state_;
    HMENU tray_ = nullptr;
    HMENU wallpapers_ = nullptr;
};

TEST_F(OptionsDialogInProcess, EachShippedLanguageTranslatesTheDialogTheListsAndTheMenu)
{
    // Off the defaults on purpose: 10 minutes is item 2 and a 3.0 interval is item 3, so the
    // checks below prove each refill selects again from the settings.
    settings_.AutoChangeW = 10;
    settings_.ChangeCamInterval = 3.0f;
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    // EN is the index's entry 0.
    EXPECT_EQ(0, SelectedListItem(dialog, IDC_LANGUAGE_LIST)) << "EN, the stored language, is selected";
    const std::wstring index = folder_ + L"\\Lang\\LANGUAGES.ini";
    ASSERT_EQ(9, ListItemCount(dialog, IDC_LANGUAGE_LIST));
    // Backwards, so that every switch leaves a language with other texts.
    for (int i = 8; i >= 0; --i) {
        // The index maps position i to a code under FILES and to the language's shown name under
        // LANGUAGES.
        const std::wstring code = LanguageFileText(index, L"FILES", i);
        PickItem(dialog, IDC_LANGUAGE_LIST, i);
        const std::string name = Narrow(code);
        // Picking a language stores its code in the settings at once.
        EXPECT_EQ(code, std::wstring(settings_.Language));
        EXPECT_EQ(i, SelectedListItem(dialog, IDC_LANGUAGE_LIST)) << name;
        EXPECT_EQ(9, ListItemCount(dialog, IDC_LANGUAGE_LIST)) << name << ": refilled, not added to";
        EXPECT_EQ(LanguageFileText(index, L"LANGUAGES", i), ListItemText(dialog, IDC_LANGUAGE_LIST, i));
        const std::wstring file = LangFile(code);
        // Key 1000 in OPT_DIALOG holds the dialog's title.
        EXPECT_EQ(LanguageFileText(file, L"OPT_DIALOG", 1000), WindowText(dialog)) << name;
        // Keys 1001 to 1022 are control ids; any id with no control in the dialog is skipped.
        for (int id = 1001; id <= 1022; ++id) {
            if (GetDlgItem(dialog, id) == nullptr)
                continue;  // 1023 and the lists have no text
            const std::wstring text = LanguageFileText(file, L"OPT_DIALOG", id);
            ASSERT_FALSE(text.empty()) << name << " lacks control " << id;
            EXPECT_TRUE(text == ControlText(dialog, id)) << name << " control " << id;
        }
        const struct {
            int List, FirstKey, Items;
        } lists[] = {{IDC_AUTO_CHANGE_LIST, 1024, 5}, {IDC_CAMERA_LIST, 1029, 5}, {IDC_QUALITY_LIST, 1035, 3}};
        for (const auto& list : lists) {
            ASSERT_EQ(list.Items, ListItemCount(dialog, list.List)) << name << " list " << list.List;
            for (int k = 0; k < list.Items; ++k) {
                const std::wstring text = LanguageFileText(file, L"OPT_DIALOG", list.FirstKey + k);
                EXPECT_FALSE(text.empty()) << name << " key " << list.FirstKey + k;
                EXPECT_TRUE(text == ListItemText(dialog, list.List, k)) << name << " key " << list.FirstKey + k;
            }
        }
        EXPECT_EQ(2, SelectedListItem(dialog, IDC_AUTO_CHANGE_LIST)) << name << ": re-selected from AutoChangeW";
        EXPECT_EQ(3, SelectedListItem(dialog, IDC_CAMERA_LIST)) << name << ": re-selected from the interval";
        // GraphicsQuality 1 is item 0.
        EXPECT_EQ(0, SelectedListItem(dialog, IDC_QUALITY_LIST)) << name;
        // MENU keys are the command ids themselves.
        for (UINT id = IDM_VISIT_SITE; id <= IDM_EXIT; ++id)
            EXPECT_TRUE(LanguageFileText(file, L"MENU", static_cast<int>(id)) == MenuText(tray_, id))
                << name << " menu item " << id;
        // The submenu's item is translated along with the tray menu.
        EXPECT_TRUE(LanguageFileText(file, L"MENU", IDM_OPEN_FOLDER) == MenuText(wallpapers_, IDM_OPEN_FOLDER)) << name;
    }
}

TEST_F(OptionsDialogInProcess, ShippedFilesAreUnicodeAndNameEachLanguageInItsOwnWords)
{
    const struct {
        const wchar_t* Code;
        const wchar_t* Name;
    } expected[] = {
        {L"EN", L"English"}, {L"FR", L"Fran\u00e7ais"}, {L"DE", L"Deutsch"},
        {L"ES", L"Espa\u00f1ol"}, {L"PT", L"Portugu\u00eas"}, {L"RU", L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
        {L"CN", L"\u4e2d\u6587"}, {L"IN", L"\u0939\u093f\u0928\u094d\u0926\u0940"}, {L"JP", L"\u65e5\u672c\u8a9e"},
    };
    const std::wstring index = folder_ + L"\\Lang\\LANGUAGES.ini";
    // All nine shipped languages, checked against the index and each file's first two bytes.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i].Code, LanguageFileText(index, L"FILES", i));
        EXPECT_TRUE(expected[i].Name == LanguageFileText(index, L"LANGUAGES", i)) << i;
        HANDLE file = CreateFileW(LangFile(expected[i].Code).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << Narrow(expected[i].Code);
        unsigned char mark[2] = {};
        DWORD read = 0;
        ReadFile(file, mark, 2, &read, nullptr);
        CloseHandle(file);
        // 0xFF 0xFE is the UTF-16 little-endian byte order mark.
        EXPECT_TRUE(mark[0] == 0xFF && mark[1] == 0xFE) << Narrow(expected[i].Code) << " is UTF-16 LE with its mark";
    }
    // No tenth entry, so the language list ends at nine.
    EXPECT_TRUE(LanguageFileText(index, L"FILES", 9).empty());
}

TEST_F(OptionsDialogInProcess, MenuKeysALanguageLacksKeepThePreviousLanguagesTexts)
{
    // An index of two languages: Russian with every key, and XX with only two menu keys and one
    // control key.
    WriteLang(L"LANGUAGES.ini", "[FILES]\n0=RU\n1=XX\n[LANGUAGES]\n0=Russian\n1=Sparse\n");
    WriteLang(L"XX.ini", "[MENU]\n1000=Site\n1005=Quit\n[OPT_DIALOG]\n1002=Autostart\n");
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    // Russian first, then XX, so every text XX lacks should still be Russian afterwards.
    PickItem(dialog, IDC_LANGUAGE_LIST, 0);
    PickItem(dialog, IDC_LANGUAGE_LIST, 1);
    const std::wstring russian = LangFile(L"RU");
    // XX's keys 1000 and 1005 land on IDM_VISIT_SITE and IDM_EXIT, since menu keys are command
    // ids.
    EXPECT_EQ(L"Site", MenuText(tray_, IDM_VISIT_SITE));
    EXPECT_EQ(L"Quit", MenuText(tray_, IDM_EXIT));
    for (UINT id = IDM_SCREENSHOT; id <= IDM_SHUTDOWN; ++id)
        EXPECT_TRUE(LanguageFileText(russian, L"MENU", static_cast<int>(id)) == MenuText(tray_, id)) << id;
    // Unlike the tray items, a missing key gives this item its fixed English text instead of the
    // Russian one.
    EXPECT_EQ(L"Open folder", MenuText(wallpapers_, IDM_OPEN_FOLDER)) << "this item always gets a text";
    EXPECT_EQ(L"Autostart", ControlText(dialog, IDC_STARTUP));
    EXPECT_TRUE(LanguageFileText(russian, L"OPT_DIALOG", IDC_SLOW_DOWN) == ControlText(dialog, IDC_SLOW_DOWN))
        << "a control without a key keeps its text";
    // A file that lacks key 1000 titles the window "Options"; with no file at all the title is
    // empty, as the next test shows.
    EXPECT_EQ(L"Options", WindowText(dialog)) << "the window text has a default";
    EXPECT_EQ(5, ListItemCount(dialog, IDC_AUTO_CHANGE_LIST)) << "items without keys are still there";
    // Item 1's key is missing in XX, so the item is kept with an empty text.
    EXPECT_EQ(L"", ListItemText(dialog, IDC_AUTO_CHANGE_LIST, 1));
}

TEST_F(OptionsDialogInProcess, MissingFilesGiveTheirNoticeAndLeaveTheBuiltInTexts)
{
    // One case has no file for the stored code, the other no index at all; each should raise one
    // notice box.
    const struct {
        const char* Case;
        const wchar_t* Language;
        bool RemoveIndex;
        const wchar_t* Notice;
    } cases[] = {
        {"no language file", L"ZZ", false, L"Catn't find *language*.ini file"},
        {"no index file", L"EN", true, L"Catn't find LANGUAGES.ini file"},
    };
    for (const auto& c : cases) {
        // Each case starts fresh and ends with TearDown, so the case's dialog and menus are gone
        // before the next.
        SetUp();
        lstrcpynW(settings_.Language, c.Language, 16);
        if (c.RemoveIndex)
            DeleteFileW((folder_ + L"\\Lang\\LANGUAGES.ini").c_str());
        // Made before Open so that it sees the box raised while the dialog opens.
        MessageBoxWatcher boxes;
        HWND dialog = Open();
        ASSERT_NE(nullptr, dialog) << c.Case;
        ASSERT_TRUE(boxes.WaitForCount(1, 5000)) << c.Case;
        const std::vector<SeenMessageBox> seen = boxes.Seen();
        ASSERT_EQ(1u, seen.size()) << c.Case;
        EXPECT_EQ(L"Notification", seen[0].Caption) << c.Case;
        EXPECT_EQ(c.Notice, seen[0].Text) << c.Case;
        // The control keeps the text it was made with when no language file is read.
        EXPECT_EQ(L"Startup with Windows", ControlText(dialog, IDC_STARTUP)) << c.Case;
        EXPECT_EQ(L"", WindowText(dialog)) << c.Case;
        // Every list is filled from the language files, so none has items here.
        for (int list : {IDC_LANGUAGE_LIST, IDC_AUTO_CHANGE_LIST, IDC_CAMERA_LIST, IDC_QUALITY_LIST})
            EXPECT_EQ(0, ListItemCount(dialog, list)) << c.Case << " list " << list;
        EXPECT_TRUE(IsControlChecked(dialog, IDC_SLOW_DOWN)) << c.Case << ": the settings are shown all the same";
        TearDown();
    }
}

TEST_F(OptionsDialogInProcess, MissingLanguageFileLeavesTheMenuAsItIs)
{
    // ZZ names no file, so the notice comes and the menu keeps its built-in texts.
    lstrcpynW(settings_.Language, L"ZZ", 16);
    MessageBoxWatcher boxes;
    // Menu mode with no dialog and index -1 rewrites only the menus given in the targets.
    ApplyLanguage(LanguageMode::Menu, nullptr, -1, settings_, Targets());
    ASSERT_TRUE(boxes.WaitForCount(1, 5000));
    EXPECT_EQ(L"Catn't find *language*.ini file", boxes.Seen()[0].Text);
    for (UINT id = IDM_VISIT_SITE; id <= IDM_EXIT; ++id)
        EXPECT_EQ(BuiltInMenu[id - IDM_VISIT_SITE], MenuText(tray_, id));
}

// The stored code is outside text put into a file's path: a path of its
// own reaches no file, even where one is there to be found, and neither
// does a code the index does not list.
TEST_F(OptionsDialogInProcess, OnlyAPlainListedCodeNamesALanguageFile)
{
    // Sub\EN.ini and XY.ini are copies of RU.ini, so any case that reached either file would show
    // Russian texts.
    CreateDirectoryW((folder_ + L"\\Lang\\Sub").c_str(), nullptr);
    const std::wstring sub = folder_ + L"\\Lang\\Sub\\EN.ini";
    CopyFileW(LangFile(L"RU").c_str(), sub.c_str(), FALSE);
    CopyFileW(LangFile(L"RU").c_str(), (folder_ + L"\\Lang\\XY.ini").c_str(), FALSE);
    const struct {
        const wchar_t* Language;
        bool Translated;
    } cases[] = {
        {L"RU", true},          {L"ru", true},           {L"QQ", false},        {L"Sub\\EN", false},
        {L"..\\Lang\\RU", false}, {L"C:\\Windows\\win", false}, {L"RU.", false}, {L"", false},
        {L"XY", false},  // its file is there, the index does not list it
    };
    for (const auto& c : cases) {
        // Fresh built-in menus for each case; a translated case would otherwise leave Russian
        // texts that a later case would wrongly pass on.
        DestroyMenu(tray_);
        BuildMenus();
        lstrcpynW(settings_.Language, c.Language, 16);
        MessageBoxWatcher boxes;
        // Case is not held against a code: "ru" reaches RU.ini, while "RU." and codes carrying
        // path parts do not.
        ApplyLanguage(LanguageMode::Menu, nullptr, -1, settings_, Targets());
        const std::wstring exitText = MenuText(tray_, IDM_EXIT);
        if (c.Translated) {
            EXPECT_TRUE(LanguageFileText(LangFile(L"RU"), L"MENU", IDM_EXIT) == exitText) << Narrow(c.Language);
            EXPECT_TRUE(boxes.Seen().empty()) << Narrow(c.Language);
            continue;
        }
        // Every rejected code ends the same way as a missing file: one notice and the built-in
        // texts.
        ASSERT_TRUE(boxes.WaitForCount(1, 5000)) << Narrow(c.Language);
        EXPECT_EQ(L"Catn't find *language*.ini file", boxes.Seen()[0].Text) << Narrow(c.Language);
        EXPECT_EQ(BuiltInMenu[IDM_EXIT - IDM_VISIT_SITE], exitText) << Narrow(c.Language) << ": no file was read";
        EXPECT_EQ(BuiltInMenu[0], MenuText(tray_, IDM_VISIT_SITE)) << Narrow(c.Language);
    }
}

TEST_F(OptionsDialogInProcess, LanguageListFollowsTheIndexAndTheStoredCode)
{
    const struct {
        const char* Case;
        const char* Index;
        const wchar_t* Language;
        int Items;
        int Selected;
    } cases[] = {
        {"a gap ends the list", "[FILES]\n0=EN\n1=RU\n3=JP\n[LANGUAGES]\n0=a\n1=b\n3=d\n", L"EN", 2, 0},
        {"the later of two matches", "[FILES]\n0=EN\n1=ENG\n2=RU\n[LANGUAGES]\n0=a\n1=b\n2=c\n", L"EN", 3, 1},
        {"two letters decide", "[FILES]\n0=RU\n1=ENG\n[LANGUAGES]\n0=a\n1=b\n", L"EN", 2, 1},
        {"no code matches", "[FILES]\n0=RU\n1=JP\n[LANGUAGES]\n0=a\n1=b\n", L"EN", 2, -1},
    };
    for (const auto& c : cases) {
        SetUp();
        WriteLang(L"LANGUAGES.ini", c.Index);
        lstrcpynW(settings_.Language, c.Language, 16);
        // Open reads the rewritten index, so the list shows only what the case wrote.
        HWND dialog = Open();
        ASSERT_NE(nullptr, dialog) << c.Case;
        EXPECT_EQ(c.Items, ListItemCount(dialog, IDC_LANGUAGE_LIST)) << c.Case;
        EXPECT_EQ(c.Selected, SelectedListItem(dialog, IDC_LANGUAGE_LIST)) << c.Case;
        TearDown();
    }
}

TEST_F(OptionsDialogInProcess, QualityListOffersTheLevelsUpToTheFirstTheGraphicsCannotDo)
{
    const struct {
        bool Offered[3];
        int Items;
    } cases[] = {
        {{true, true, true}, 3},
        {{true, false, true}, 1},
        {{true, true, false}, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        std::copy(c.Offered, c.Offered + 3, g_requests.Offered);
        HWND dialog = Open();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(c.Items, ListItemCount(dialog, IDC_QUALITY_LIST))
            << c.Offered[0] << c.Offered[1] << c.Offered[2];
        TearDown();
    }
}

TEST_F(OptionsDialogInProcess, IntervalListsShowAndSetTheirIntervals)
{
    // Five minutes is no list item, so nothing is selected, yet the box is ticked and the list
    // enabled because the value is not zero.
    settings_.AutoChangeW = 5;  // from an edited registry: no item stands for it
    settings_.FontSize = 75;
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(IsControlChecked(dialog, IDC_AUTO_CHANGE));
    EXPECT_TRUE(IsControlEnabled(dialog, IDC_AUTO_CHANGE_LIST));
    EXPECT_EQ(-1, SelectedListItem(dialog, IDC_AUTO_CHANGE_LIST));
    // Shows the caption lists; the size list then selects item 0 for a size it does not hold,
    // where the auto-change list selects nothing.
    ClickControl(dialog, IDC_FONT);
    EXPECT_EQ(0, SelectedListItem(dialog, IDC_SIZE_LIST)) << "75 is off the grid";
    EXPECT_EQ(75, settings_.FontSize) << "showing is not choosing";

    // Item 4 is 60 minutes, and item 0 means off: it clears the value, unticks the box, disables
    // the list and puts focus on the box.
    PickItem(dialog, IDC_AUTO_CHANGE_LIST, 4);
    EXPECT_EQ(60, settings_.AutoChangeW);
    PickItem(dialog, IDC_AUTO_CHANGE_LIST, 0);
    EXPECT_EQ(0, settings_.AutoChangeW);
    EXPECT_FALSE(IsControlChecked(dialog, IDC_AUTO_CHANGE));
    EXPECT_FALSE(IsControlEnabled(dialog, IDC_AUTO_CHANGE_LIST));
    EXPECT_EQ(GetDlgItem(dialog, IDC_AUTO_CHANGE), GetFocus());
    // Ticking the box again restores 30, item 3, not the 60 picked before.
    ClickControl(dialog, IDC_AUTO_CHANGE);
    EXPECT_EQ(30, settings_.AutoChangeW);
    EXPECT_EQ(3, SelectedListItem(dialog, IDC_AUTO_CHANGE_LIST));
    EXPECT_TRUE(IsControlEnabled(dialog, IDC_AUTO_CHANGE_LIST));

    // Camera items: 0 switches off, 1 is 1.0, 2 is 2.0, 3 is 3.0 and 4 is 0.0, moving on without a
    // pause.
    PickItem(dialog, IDC_CAMERA_LIST, 4);
    EXPECT_TRUE(settings_.ChangeCamPos);
    EXPECT_EQ(0.0f, settings_.ChangeCamInterval) << "moves on without a pause";
    PickItem(dialog, IDC_CAMERA_LIST, 1);
    EXPECT_EQ(1.0f, settings_.ChangeCamInterval);
    PickItem(dialog, IDC_CAMERA_LIST, 0);
    EXPECT_FALSE(settings_.ChangeCamPos);
    EXPECT_FALSE(IsControlChecked(dialog, IDC_CAMERA_CHANGE));
    EXPECT_FALSE(IsControlEnabled(dialog, IDC_CAMERA_LIST));
    EXPECT_EQ(1, g_requests.HaltCamera) << "a move in progress stops";
    // Ticking again gives the default 2.0, item 2.
    ClickControl(dialog, IDC_CAMERA_CHANGE);
    EXPECT_TRUE(settings_.ChangeCamPos);
    EXPECT_EQ(2.0f, settings_.ChangeCamInterval);
    EXPECT_EQ(2, SelectedListItem(dialog, IDC_CAMERA_LIST));
    // Switching off through the box cancels a tour move, where item 0 halted the camera, so each
    // path asks a different effect.
    ClickControl(dialog, IDC_CAMERA_CHANGE);
    EXPECT_FALSE(settings_.ChangeCamPos);
    EXPECT_EQ(1, g_requests.CancelTourMove);
}

TEST_F(OptionsDialogInProcess, ShowFpsTickedWhileSwitchedOffIsKeptForTheResume)
{
    const struct {
        const char* Case;
        bool Rendering, FontMakes, ShowFps;
        int FontsMade;
    } cases[] = {
        {"switched off", false, true, true, 0},
        {"rendering", true, true, true, 1},
        {"rendering, no font", true, false, false, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        g_requests.Rendering = c.Rendering;
        g_requests.FpsFontMakes = c.FontMakes;
        HWND dialog = Open();
        ASSERT_NE(nullptr, dialog);
        ClickControl(dialog, IDC_SHOW_FPS);
        EXPECT_EQ(c.ShowFps, settings_.ShowFPS) << c.Case;
        EXPECT_EQ(c.FontsMade, g_requests.MakeFpsFont) << c.Case;
        EXPECT_TRUE(IsControlChecked(dialog, IDC_SHOW_FPS)) << c.Case;
        ClickControl(dialog, IDC_SHOW_FPS);
        EXPECT_FALSE(settings_.ShowFPS) << c.Case;
        EXPECT_EQ(c.Rendering ? 1 : 0, g_requests.DropFpsFont) << c.Case;
        TearDown();
    }
}

TEST_F(OptionsDialogInProcess, DefaultSetsEverySettingAndTouchesGraphicsOnlyWhileRendering)
{
    // The same Default click with the program switched off and rendering; each pass makes its own
    // fixture through SetUp and TearDown.
    for (bool rendering : {false, true}) {
        SetUp();
        ClearSkyvaneRegistry();
        g_requests.Rendering = rendering;
        AppSettings& s = settings_;
        // Every setting is set away from its default, so each check below proves Default wrote it.
        s.ShutSlowDown = false;
        s.AutoChangeW = 0;
        s.ChangeCamPos = false;
        s.BorderRotate = false;
        s.CursorRotate = true;
        s.WhelEyesRotate = false;
        s.WhelZoom = false;
        s.GraphicsQuality = 3;
        s.MeshMode = true;
        s.ShowFPS = true;
        s.UseCaptions = false;
        lstrcpynW(s.FontCaptions, L"Courier New", 32);
        s.FontColor = 0xFF000000;
        s.FontSize = 40;
        lstrcpynW(s.Language, L"RU", 16);
        HWND dialog = Open();
        ASSERT_NE(nullptr, dialog);
        ClickControl(dialog, IDC_DEFAULT);

        EXPECT_TRUE(s.StartWithWindows && s.StartInShutdownMode);
        EXPECT_TRUE(s.ShutSlowDown);
        EXPECT_EQ(30, s.AutoChangeW);
        EXPECT_TRUE(s.ChangeCamPos);
        EXPECT_EQ(2.0f, s.ChangeCamInterval);
        EXPECT_TRUE(s.BorderRotate && !s.CursorRotate && s.WhelEyesRotate && s.WhelZoom);
        EXPECT_EQ(1, s.GraphicsQuality);
        EXPECT_FALSE(s.MeshMode);
        EXPECT_FALSE(s.ShowFPS);
        EXPECT_TRUE(s.UseCaptions);
        EXPECT_EQ(std::wstring(L"Arial"), s.FontCaptions);
        // The default caption colour is white, not the teal the fixture starts with.
        EXPECT_EQ(0xFFFFFFFFu, s.FontColor);
        EXPECT_EQ(70, s.FontSize);
        EXPECT_EQ(std::wstring(L"RU"), s.Language) << "the language stays";
        // Default also turns on autostart, writing the quoted program path with -z under the Run
        // key.
        EXPECT_EQ(L"\"" + folder_ + L"\\Skyvane.exe\" -z",
                  RegistryText(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Skyvane"));
        const int boxes[] = {IDC_STARTUP,     IDC_START_SWITCHED_OFF, IDC_SLOW_DOWN, IDC_AUTO_CHANGE, IDC_CAMERA_CHANGE,
                             IDC_BORDER_ROTATE, IDC_EYES,              IDC_ZOOM,      IDC_CAPTIONS};
        for (int id : boxes)
            EXPECT_TRUE(IsControlChecked(dialog, id)) << id;
        for (int id : {IDC_CURSOR_ROTATE, IDC_MESH_MODE, IDC_SHOW_FPS})
            EXPECT_FALSE(IsControlChecked(dialog, id)) << id;
        EXPECT_EQ(3, SelectedListItem(dialog, IDC_AUTO_CHANGE_LIST));
        EXPECT_EQ(2, SelectedListItem(dialog, IDC_CAMERA_LIST));
        EXPECT_EQ(0, SelectedListItem(dialog, IDC_QUALITY_LIST));
        EXPECT_TRUE(IsControlEnabled(dialog, IDC_FONT));
        // While rendering, Default asks the device once each for a scene reload, restored render
        // states, the FPS font dropped and the caption font remade.
        if (rendering) {
            EXPECT_EQ(1, g_requests.ReloadScene);
            EXPECT_EQ(1, g_requests.RestoreRenderStates);
            EXPECT_EQ(1, g_requests.DropFpsFont);
            EXPECT_EQ(1, g_requests.RemakeCaptionFont);
        } else {
            EXPECT_EQ(0, g_requests.GraphicsCalls()) << "no device while switched off";
        }
        TearDown();
    }
    ClearSkyvaneRegistry();
}

TEST_F(OptionsDialogInProcess, FontListHoldsEachFaceOnceAndCaptionsOffHideTheLists)
{
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    // The caption's lists stay hidden until the Font button is pressed.
    for (int list : {IDC_FONT_LIST, IDC_COLOUR_LIST, IDC_SIZE_LIST})
        EXPECT_FALSE(IsControlVisible(dialog, list)) << list;
    ClickControl(dialog, IDC_FONT);
    for (int list : {IDC_FONT_LIST, IDC_COLOUR_LIST, IDC_SIZE_LIST})
        EXPECT_TRUE(IsControlVisible(dialog, list)) << list;

    std::vector<std::wstring> listed;
    for (int i = 0; i < ListItemCount(dialog, IDC_FONT_LIST); ++i)
        listed.push_back(ListItemText(dialog, IDC_FONT_LIST, i));
    ASSERT_GT(listed.size(), 10u);
    std::set<std::wstring> folded;
    // Names are upper-cased before the set takes them, so two faces differing only in case count
    // as listed twice.
    for (std::wstring name : listed) {
        CharUpperW(&name[0]);
        EXPECT_TRUE(folded.insert(name).second) << Narrow(name) << " listed twice";
    }
    // Every installed face is there, or begins a face that is.
    HDC dc = GetDC(nullptr);
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::set<std::wstring> faces;
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM all) {
            reinterpret_cast<std::set<std::wstring>*>(all)->insert(font->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, dc);
    for (const std::wstring& face : faces) {
        // Only the first face.size() characters of an item are compared, so the check passes when
        // an item begins with the face: face "Arial" is met by an item "Arial Black".
        const bool found = std::any_of(listed.begin(), listed.end(), [&face](const std::wstring& item) {
            return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, item.c_str(),
                                  static_cast<int>(std::min(item.size(), face.size())), face.c_str(),
                                  static_cast<int>(face.size())) == CSTR_EQUAL;
        });
        EXPECT_TRUE(found) << Narrow(face);
    }
    EXPECT_EQ(ColourItems, ListItemCount(dialog, IDC_COLOUR_LIST));
    EXPECT_EQ(6, SelectedListItem(dialog, IDC_COLOUR_LIST)) << "teal";
    EXPECT_EQ(L"140", ListItemText(dialog, IDC_SIZE_LIST, 11));
    EXPECT_EQ(4, SelectedListItem(dialog, IDC_SIZE_LIST)) << "70";

    // Item 9 sets 0xFFFF0000; picking a colour remakes no font, as the count still at 1 after the
    // size pick shows.
    PickItem(dialog, IDC_COLOUR_LIST, 9);
    EXPECT_EQ(0xFFFF0000u, settings_.FontColor);
    PickItem(dialog, IDC_SIZE_LIST, 11);
    EXPECT_EQ(140, settings_.FontSize);
    EXPECT_EQ(1, g_requests.RemakeCaptionFont);
    PickItem(dialog, IDC_FONT_LIST, 1);
    // The stored face keeps at most 31 characters, the FontCaptions buffer of 32 less its
    // terminator.
    EXPECT_EQ(listed[1].substr(0, 31), std::wstring(settings_.FontCaptions));
    EXPECT_EQ(2, g_requests.RemakeCaptionFont);

    // Captions off releases the caption font, disables the Font button and hides its lists;
    // switching them on again remakes the font, a third time.
    ClickControl(dialog, IDC_CAPTIONS);
    EXPECT_FALSE(settings_.UseCaptions);
    EXPECT_EQ(1, g_requests.DropCaptionFont);
    EXPECT_FALSE(IsControlEnabled(dialog, IDC_FONT));
    for (int list : {IDC_FONT_LIST, IDC_COLOUR_LIST, IDC_SIZE_LIST})
        EXPECT_FALSE(IsControlVisible(dialog, list)) << list;
    ClickControl(dialog, IDC_CAPTIONS);
    EXPECT_TRUE(settings_.UseCaptions);
    EXPECT_EQ(3, g_requests.RemakeCaptionFont);
}

// Size of a control's font. lfHeight is negative for a character height and positive for a cell
// height, so its absolute value is compared; 0 means the control had no font set or the font could
// not be read.
LONG FontHeightOf(HWND control)
{
    LOGFONTW font = {};
    HFONT handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle == nullptr || GetObjectW(handle, sizeof(font), &font) == 0)
        return 0;
    return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
}

// The control's screen rectangle mapped into the dialog's client coordinates, both corners at
// once.
RECT PlaceInDialog(HWND dialog, int id)
{
    RECT place;
    GetWindowRect(GetDlgItem(dialog, id), &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Height of the combo box's field together with its open list, as the control reports it.
LONG DroppedHeight(HWND dialog, int list)
{
    RECT dropped = {};
    SendDlgItemMessageW(dialog, list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    return dropped.bottom - dropped.top;
}

// Moved onto monitors of 150%, 200% and back to 100%, as the system tells a
// window of a program aware of each monitor's scale.
TEST_F(OptionsDialogInProcess, FollowsAMonitorOfAnotherScaleWithEveryControlInPlace)
{
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    ClickControl(dialog, IDC_FONT);  // the caption's lists shown too
    for (const std::string& fault : DialogLayoutFaults(dialog))
        ADD_FAILURE() << "as made: " << fault;
    HDC screen = GetDC(nullptr);
    // The scale the dialog was made at; every expectation below is scaled from it.
    const int madeDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT made;
    GetWindowRect(dialog, &made);
    const LONG madeFont = FontHeightOf(GetDlgItem(dialog, IDC_EXIT));
    ASSERT_GT(madeFont, 0);
    const RECT madeExit = PlaceInDialog(dialog, IDC_EXIT);
    const int lists[] = {IDC_LANGUAGE_LIST, IDC_CAMERA_LIST, IDC_FONT_LIST, IDC_SIZE_LIST};
    std::vector<LONG> madeDropped;
    for (int list : lists)
        madeDropped.push_back(DroppedHeight(dialog, list));

    // 144, 192 and 96 are 150%, 200% and 100% of 96. The suggested rectangle is moved by 7,5 and
    // scaled: a 400-wide dialog made at 96 should become MulDiv(400, 144, 96) = 600 wide at 144.
    for (int dpi : {144, 192, 96}) {
        RECT suggested = {made.left + 7, made.top + 5, made.left + 7 + MulDiv(made.right - made.left, dpi, madeDpi),
                          made.top + 5 + MulDiv(made.bottom - made.top, dpi, madeDpi)};
        // Sent directly, as the system sends it when a window of a per-monitor aware program moves
        // to a monitor of another scale; the new scale is in both halves of wParam.
        SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT now;
        GetWindowRect(dialog, &now);
        EXPECT_TRUE(EqualRect(&now, &suggested)) << dpi << " dpi: the dialog takes the suggested rectangle";
        for (const std::string& fault : DialogLayoutFaults(dialog))
            ADD_FAILURE() << dpi << " dpi: " << fault;

        // MulDiv rounds: a 13-pixel font made at 96 becomes 13 * 144 / 96 = 19.5, rounded to 20,
        // and each control may differ from that by 1.
        const LONG font = MulDiv(madeFont, dpi, madeDpi);
        for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT))
            EXPECT_NEAR(font, FontHeightOf(control), 1) << dpi << " dpi: control " << GetDlgCtrlID(control);
        const RECT exit = PlaceInDialog(dialog, IDC_EXIT);
        EXPECT_EQ(MulDiv(madeExit.right, dpi, madeDpi), exit.right) << dpi << " dpi: the layout grows with the scale";
        EXPECT_EQ(MulDiv(madeExit.bottom, dpi, madeDpi), exit.bottom) << dpi;
        for (size_t i = 0; i < std::size(lists); ++i) {
            const RECT field = PlaceInDialog(dialog, lists[i]);
            EXPECT_GT(field.bottom - field.top, font) << dpi << " dpi: list " << lists[i] << "'s field holds its text";
            // An open list may differ by 2 from its scaled height, since each part is rounded on
            // its own.
            EXPECT_NEAR(MulDiv(madeDropped[i], dpi, madeDpi), DroppedHeight(dialog, lists[i]), 2)
                << dpi << " dpi: list " << lists[i] << " opens as far as before, scaled";
        }
        // The buttons' words fit them at the new size.
        HDC dc = GetDC(dialog);
        // Each button's text, measured in the button's own font, must fit strictly inside its
        // client area.
        for (int id : {IDC_EXIT, IDC_DEFAULT, IDC_FONT}) {
            HWND button = GetDlgItem(dialog, id);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
            const std::wstring text = WindowText(button);
            SIZE extent = {};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            SelectObject(dc, old);
            RECT place;
            GetClientRect(button, &place);
            EXPECT_LT(extent.cx, place.right) << dpi << " dpi: " << Narrow(text) << " fits its button";
            EXPECT_LT(extent.cy, place.bottom) << dpi << " dpi: " << Narrow(text);
        }
        ReleaseDC(dialog, dc);
    }
    // Closing through the button clears the window and releases the font made for the last scale.
    ClickControl(dialog, IDC_EXIT);
    EXPECT_EQ(nullptr, state_.Window);
    EXPECT_EQ(nullptr, state_.Layout.Font) << "the font made for another scale goes with the dialog";
}

TEST_F(OptionsDialogInProcess, TabWalksTheColumnsAndEscOrEnterClose)
{
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    const int walk[] = {IDC_STARTUP,     IDC_SLOW_DOWN,     IDC_LANGUAGE_LIST, IDC_SCREENSAVER,  IDC_AUTO_CHANGE,
                        IDC_AUTO_CHANGE_LIST, IDC_CAPTIONS, IDC_FONT,          IDC_CAMERA_CHANGE, IDC_CAMERA_LIST,
                        IDC_BORDER_ROTATE, IDC_CURSOR_ROTATE, IDC_EYES,         IDC_ZOOM,         IDC_QUALITY_LIST,
                        IDC_MESH_MODE,   IDC_SHOW_FPS,      IDC_DEFAULT,       IDC_EXIT,         IDC_STARTUP};
    // Controls that are off or hidden are passed over: 1003 is off without
    // autostart, and the font lists are hidden.
    HWND at = GetDlgItem(dialog, walk[0]);
    // The walk's last entry brings focus back to the first control.
    for (size_t i = 1; i < sizeof(walk) / sizeof(walk[0]); ++i) {
        at = GetNextDlgTabItem(dialog, at, FALSE);
        EXPECT_EQ(walk[i], GetDlgCtrlID(at)) << "after " << walk[i - 1];
    }
    // A new dialog for each key, since the first one is closed by the Escape pass.
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
        dialog = Open();
        ASSERT_NE(nullptr, dialog);
        SetFocus(GetDlgItem(dialog, IDC_SLOW_DOWN));
        MSG message = {GetDlgItem(dialog, IDC_SLOW_DOWN), WM_KEYDOWN, key, 0, 0, {0, 0}};
        // True means the dialog took the key; Enter closes without pressing Default, so the
        // settings are left as they were.
        EXPECT_TRUE(OptionsDialogMessage(state_, message));
        EXPECT_FALSE(IsWindow(dialog)) << key;
        EXPECT_FALSE(state_.OptionsDialogOpen);
        EXPECT_TRUE(settings_.ShutSlowDown) << "nothing changed on the way out";
    }
}

TEST_F(OptionsDialogInProcess, StoredLanguageTranslatesTheTrayMenuAtStart)
{
    ClearSkyvaneRegistry();
    ResetSkyvaneState();
    const std::wstring wallpaper = folder_ + L"\\First.skvw";
    WriteTextFile(wallpaper, "xof 0303txt 0032\n");
    // A wallpaper listed for LoadProgramSettings to find along with the stored language.
    ListOnlyWallpaper(wallpaper);
    SetRegistryText(ProgramKey, L"Language", L"JP");
    // Handed to the program only while settings load, then taken back, so g_app keeps no handles
    // to the menus TearDown destroys.
    g_app.tray.TrayMenu = tray_;
    g_app.tray.WallpapersMenu = wallpapers_;
    ASSERT_TRUE(LoadProgramSettings());
    g_app.tray.TrayMenu = nullptr;
    g_app.tray.WallpapersMenu = nullptr;
    const std::wstring japanese = LangFile(L"JP");
    for (UINT id = IDM_VISIT_SITE; id <= IDM_EXIT; ++id)
        EXPECT_TRUE(LanguageFileText(japanese, L"MENU", static_cast<int>(id)) == MenuText(tray_, id)) << id;
    EXPECT_TRUE(LanguageFileText(japanese, L"MENU", IDM_OPEN_FOLDER) == MenuText(wallpapers_, IDM_OPEN_FOLDER));
    ClearSkyvaneRegistry();
}

// The program's own effects on a real device: the caption of the next frame.
class OptionsOnDevice : public ::testing::Test {
protected:
    // Builds a running program with a real device, captions on in a 40-high teal Arial, and a
    // caption visible from the current clock, so the next composed frame draws it.
    void SetUp() override
    {
        ResetSkyvaneState();
        g_app.mode.Mode = ProgramMode::Running;
        folder_ = MakeScratchFolder(L"options-device");
        CopyLanguageFiles(folder_);
        SetProgramFolder(folder_);
        g_app.shell.Instance = GetModuleHandleW(nullptr);
        g_app.desktop.RootDesktopWindow = GetDesktopWindow();
        AppSettings& s = g_app.settings;
        lstrcpynW(s.Language, L"EN", 16);
        s.Loaded = true;
        s.GraphicsQuality = 1;
        s.UseCaptions = true;
        lstrcpynW(s.FontCaptions, L"Arial", 32);
        s.FontSize = 40;
        s.FontColor = 0xFF008080;
        // Making the device also makes the caption font, which the tests later change and release.
        ASSERT_EQ(S_OK, CreateProgramDevice());
        ASSERT_NE(nullptr, g_app.captions.Font);
        lstrcpynW(g_app.tour.CaptionText, L"Old harbour", 128);
        g_app.tour.CaptionVisible = true;
        g_app.tour.CaptionShownAt = g_app.frame.FrameClock;
    }
    void TearDown() override
    {
        CloseOptionsDialog(g_app.options);
        ReleaseProgramGraphics(false);
        SetProgramFolder(L"");
    }
    // One frame with a fixed 20 for FrameTime, drawn by the program's own steps and read back from
    // the device.
    Frame Compose()
    {
        g_app.frame.FrameTime = 20;
        RenderParts parts = ProgramRender();
        AdvanceFrame(parts, ProgramFrame());
        DrawPicture(parts);
        return Frame(g_app.graphics.Device);
    }
    // Height and count of the caption's pixels in one colour.
    struct Ink {
        int Count = 0;
        LONG Top = LONG_MAX, Bottom = -1;
    };
    // Counts the pixels equal to a colour and the rows they span. The alpha byte is masked off
    // because frame pixels hold RGB only: 0xFF00FF00 is looked for as 0x00FF00. With no match,
    // Count is 0 and Bottom stays below Top.
    static Ink InkOf(const Frame& frame, DWORD colour)
    {
        Ink ink;
        for (UINT y = 0; y < frame.Height(); ++y)
            for (UINT x = 0; x < frame.Width(); ++x)
                if (frame.At(x, y) == (colour & 0xFFFFFF)) {
                    ++ink.Count;
                    ink.Top = std::min(ink.Top, static_cast<LONG>(y));
                    ink.Bottom = std::max(ink.Bottom, static_cast<LONG>(y));
                }
        return ink;
    }
    std::wstring folder_;
};

TEST_F(OptionsOnDevice, ColourSizeAndFaceShowInTheNextFrameAndCaptionsOffDrawNone)
{
    OpenProgramOptions();
    HWND dialog = g_app.options.Window;
    ASSERT_NE(nullptr, dialog);
    ClickControl(dialog, IDC_FONT);
    // The caption's colour changes in the next frame without any other step.
    PickItem(dialog, IDC_COLOUR_LIST, 10);  // lime
    const Ink small = InkOf(Compose(), 0x00FF00);
    ASSERT_GT(small.Count, 50) << "the caption in lime";
    EXPECT_EQ(0, InkOf(Compose(), 0x008080).Count) << "and no longer in teal";

    // From 40 to 120 is three times the height; the test asks only for more than twice the ink's
    // span, allowing for the glyphs' shapes.
    PickItem(dialog, IDC_SIZE_LIST, 9);  // 120
    EXPECT_EQ(120, g_app.settings.FontSize);
    const Ink large = InkOf(Compose(), 0x00FF00);
    EXPECT_GT(large.Bottom - large.Top, 2 * (small.Bottom - small.Top)) << "a font three times the height";

    // CB_FINDSTRINGEXACT with -1 searches the whole list, without regard to case.
    const int face = static_cast<int>(SendDlgItemMessageW(dialog, IDC_FONT_LIST, CB_FINDSTRINGEXACT,
                                                          static_cast<WPARAM>(-1),
                                                          reinterpret_cast<LPARAM>(L"DejaVu Serif")));
    ASSERT_NE(CB_ERR, face) << "a face with serifs to tell apart";
    // The font is remade in the picked face, as its description read back from the device shows.
    PickItem(dialog, IDC_FONT_LIST, face);
    EXPECT_EQ(std::wstring(L"DejaVu Serif"), g_app.settings.FontCaptions);
    ASSERT_NE(nullptr, g_app.captions.Font);
    D3DXFONT_DESCW description = {};
    g_app.captions.Font->GetDescW(&description);
    EXPECT_EQ(std::wstring(L"DejaVu Serif"), description.FaceName);
    EXPECT_GT(InkOf(Compose(), 0x00FF00).Count, 50);

    // Captions off releases the font, and the next frame has no caption ink.
    ClickControl(dialog, IDC_CAPTIONS);
    EXPECT_EQ(nullptr, g_app.captions.Font) << "released";
    EXPECT_EQ(0, InkOf(Compose(), 0x00FF00).Count);
}

TEST_F(OptionsOnDevice, DefaultWithAnotherQualityPutsTheSceneOnANewDevice)
{
    ClearSkyvaneRegistry();
    const std::wstring mesh = folder_ + L"\\Cube.skvw";
    // A cube with one red material, drawn in the middle of the frame from an orbit at radius 8.
    WriteTextFile(mesh, CubeMeshText({{0.9f, 0.1f, 0.1f, ""}}));
    g_app.CurrentWallpaperPath = mesh;
    ASSERT_EQ(S_OK, LoadProgramScene(mesh.c_str()));
    g_app.tour.CaptionVisible = false;
    g_app.settings.BorderRotate = false;
    SetOrbitCamera(g_app.camera, 8.0f, 0.0f, 0.34f);
    // Red here means a red channel above 0x60, with green and blue each below half of it.
    const auto red = [](DWORD c) { return Red(c) > 0x60 && Green(c) < Red(c) / 2 && Blue(c) < Red(c) / 2; };
    ASSERT_TRUE(red(Compose().Centre())) << "the cube is in the picture";
    // Set without a new device, so Default's change back to 1 differs from the quality the device
    // was made with.
    g_app.settings.GraphicsQuality = 2;  // as chosen where the adapter can do it
    IDirect3DDevice9* old = g_app.graphics.Device;
    old->AddRef();  // kept, so a new device cannot take its address
    OpenProgramOptions();
    ASSERT_NE(nullptr, g_app.options.Window);
    ClickControl(g_app.options.Window, IDC_DEFAULT);
    EXPECT_EQ(1, g_app.settings.GraphicsQuality);
    EXPECT_NE(old, g_app.graphics.Device) << "a new device";
    old->Release();
    ASSERT_NE(nullptr, g_app.graphics.Device);
    // The scene is reloaded onto the new device, since the cube is drawn again.
    EXPECT_TRUE(red(Compose().Centre())) << "the scene is drawn again";
    ClearSkyvaneRegistry();
}

// Fill mode, source and destination blend as the device holds them.
void ExpectLookOnDevice(DWORD fill, DWORD source, DWORD destination, const std::string& what)
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    DWORD got[3] = {};
    device->GetRenderState(D3DRS_FILLMODE, &got[0]);
    device->GetRenderState(D3DRS_SRCBLEND, &got[1]);
    device->GetRenderState(D3DRS_DESTBLEND, &got[2]);
    EXPECT_EQ(fill, got[0]) << "fill mode, " << what;
    EXPECT_EQ(source, got[1]) << "source blend, " << what;
    EXPECT_EQ(destination, got[2]) << "destination blend, " << what;
}

TEST_F(OptionsOnDevice, MeshModeOffPutsTheUsualLookBackOnTheDevice)
{
    const struct {
        DWORD Phase;
        DWORD Fill, Source, Destination;
    } meshLooks[] = {
        {1, D3DFILL_WIREFRAME, D3DBLEND_SRCCOLOR, D3DBLEND_ONE},
        {3, D3DFILL_SOLID, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR},
    };
    // The look as the device is made: solid fill with source-alpha blending.
    ExpectLookOnDevice(D3DFILL_SOLID, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, "as the device is made");
    g_app.settings.MeshMode = true;
    OpenProgramOptions();
    HWND dialog = g_app.options.Window;
    ASSERT_NE(nullptr, dialog);
    for (const auto& c : meshLooks) {
        const std::string phase = "phase " + std::to_string(c.Phase);
        // Moves the clock past the current period and steps the cycle, at most four times, until
        // the wanted phase is reached.
        for (int change = 0; change < 4 && g_app.frame.MeshModePhase != c.Phase; ++change) {
            g_app.frame.FrameClock = g_app.frame.MeshModeReference + g_app.frame.MeshModePeriod + 1;
            MeshModeCycle();
        }
        ASSERT_EQ(c.Phase, g_app.frame.MeshModePhase);
        ExpectLookOnDevice(c.Fill, c.Source, c.Destination, "mesh mode " + phase);
        ASSERT_TRUE(IsControlChecked(dialog, IDC_MESH_MODE));
        // Unticking mesh mode in either phase must put the usual look straight back on the device.
        ClickControl(dialog, IDC_MESH_MODE);
        EXPECT_FALSE(g_app.settings.MeshMode);
        ExpectLookOnDevice(D3DFILL_SOLID, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, "mesh mode off in " + phase);
        // Ticked again so the next case can step on into its own phase.
        ClickControl(dialog, IDC_MESH_MODE);
    }
}

TEST_F(OptionsOnDevice, NoCameraChangeHaltsAMoveWithItsBorderRotationWhereTheyStand)
{
    const struct {
        const char* Case;
        bool Moving;
        float Radius, Speed;
    } cases[] = {
        {"moving", true, 5.0f, 0.0f},
        {"resting", false, 17.0f, 0.02f},
    };
    for (const auto& c : cases) {
        g_app.settings.ChangeCamPos = true;
        g_app.settings.ChangeCamInterval = 2.0f;
        SetOrbitCamera(g_app.camera, 17.0f, 0.0f, 0.34f);
        g_app.camera.Position = D3DXVECTOR3(3.0f, 0.0f, 4.0f);  // where the move has got to
        g_app.camera.BorderSpeedLeft = 0.02f;
        g_app.camera.BorderSpeedUp = 0.02f;
        g_app.tour.TourMoving = c.Moving;
        OpenProgramOptions();
        ASSERT_NE(nullptr, g_app.options.Window);
        PickItem(g_app.options.Window, IDC_CAMERA_LIST, 0);
        EXPECT_FALSE(g_app.settings.ChangeCamPos) << c.Case;
        EXPECT_FALSE(g_app.tour.TourMoving) << c.Case;
        EXPECT_NEAR(c.Radius, g_app.camera.Radius, 1e-4) << c.Case;
        EXPECT_EQ(c.Speed, g_app.camera.BorderSpeedLeft) << c.Case;
        EXPECT_EQ(c.Speed, g_app.camera.BorderSpeedUp) << c.Case;
        // Closed so the next case opens a fresh dialog over the reset camera.
        CloseOptionsDialog(g_app.options);
    }
}

TEST_F(OptionsOnDevice, QualityListHoldsWhatTheDeviceCanDoAndEveryLevelWhileSwitchedOff)
{
    // Whether the adapter can do two samples, which the quality test takes as level 2.
    const bool twoSamples = g_app.graphics.Direct3D->CheckDeviceMultiSampleType(
                                0, D3DDEVTYPE_HAL, D3DFMT_D16, TRUE, D3DMULTISAMPLE_2_SAMPLES, nullptr) == D3D_OK;
    OpenProgramOptions();
    ASSERT_NE(nullptr, g_app.options.Window);
    // Only the first two levels are compared against the device: 2 items if two samples are
    // possible, 1 if not.
    EXPECT_EQ(twoSamples ? 2 : 1, std::min(2, ListItemCount(g_app.options.Window, IDC_QUALITY_LIST)));
    CloseOptionsDialog(g_app.options);
    // Switched off, with no device to ask, all three levels are offered.
    g_app.mode.Mode = ProgramMode::Shutdown;
    OpenProgramOptions();
    ASSERT_NE(nullptr, g_app.options.Window);
    EXPECT_EQ(3, ListItemCount(g_app.options.Window, IDC_QUALITY_LIST));
    g_app.mode.Mode = ProgramMode::Running;
}

// The layout check itself, over windows placed on purpose: a layout in
// order passes, and each kind of fault it must find is named.
struct PlacedChild {
    const wchar_t* Class;
    DWORD Style;  // besides WS_CHILD
    RECT Place;
};

struct LayoutCase {
    const char* Name;
    std::vector<PlacedChild> Children;  // ids 1, 2, ... and texts "a", "b", ...
    std::vector<std::string> Faults;
};

TEST(DialogLayoutCheck, FindsEveryControlOutOfPlaceInAWindowOf200By100)
{
    // A group box may hold other controls without that counting as an overlap; two group boxes
    // that overlap are reported.
    const DWORD shown = WS_VISIBLE, group = WS_VISIBLE | BS_GROUPBOX;
    const LayoutCase cases[] = {
        {"in order: apart, inside, in a group box",
         {{L"Button", group, {5, 5, 195, 95}}, {L"Button", shown, {10, 20, 90, 40}}, {L"Static", shown, {10, 50, 90, 70}}},
         {}},
        {"past the right edge",
         {{L"Button", shown, {150, 10, 210, 30}}},
         {"control 1 \"a\" at 150,10-210,30 reaches out of the client area 0,0-200,100"}},
        {"above the top",
         {{L"Static", shown, {10, -5, 50, 20}}},
         {"control 1 \"a\" at 10,-5-50,20 reaches out of the client area 0,0-200,100"}},
        {"two controls overlapping",
         {{L"Button", shown, {10, 10, 90, 30}}, {L"Static", shown, {80, 20, 150, 40}}},
         {"control 1 \"a\" at 10,10-90,30 overlaps control 2 \"b\" at 80,20-150,40"}},
        {"two group boxes overlapping",
         {{L"Button", group, {0, 0, 120, 100}}, {L"Button", group, {100, 0, 200, 100}}},
         {"control 1 \"a\" at 0,0-120,100 overlaps control 2 \"b\" at 100,0-200,100"}},
        {"a hidden control under a shown one", {{L"Button", shown, {10, 10, 90, 30}}, {L"Button", 0, {10, 10, 90, 30}}},
         {}},
    };
    for (const LayoutCase& c : cases) {
        // A borderless popup, so its client area is exactly 0,0-200,100, the area named in the
        // expected faults.
        HWND window = CreateWindowExW(0, L"Static", L"layout", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, window) << c.Name;
        for (size_t i = 0; i < c.Children.size(); ++i) {
            const PlacedChild& child = c.Children[i];
            // Children are named "a", "b", ... and numbered from 1, as the expected fault texts
            // quote them.
            const wchar_t text[] = {static_cast<wchar_t>(L'a' + i), L'\0'};
            const RECT& r = child.Place;
            ASSERT_NE(nullptr, CreateWindowExW(0, child.Class, text, WS_CHILD | child.Style, r.left, r.top,
                                               r.right - r.left, r.bottom - r.top, window,
                                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)),
                                               GetModuleHandleW(nullptr), nullptr))
                << c.Name;
        }
        // A child counts as visible with IsWindowVisible only once its parent is shown, so the
        // popup is shown before the check.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        const std::vector<std::string> found = DialogLayoutFaults(window);
        DestroyWindow(window);
        // The faults found must match the expected list exactly, in the same order, and a layout
        // in order yields none.
        EXPECT_EQ(c.Faults, found) << c.Name;
    }
}

}  // namespace
