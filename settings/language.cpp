#include "settings/language.h"

#include <cwchar>
#include <shlwapi.h>

#include "resources/program_messages.h"
#include "settings/options_rules.h"
#include "settings/program_folder.h"

static const int TextCapacity = 128;

// Whole, however long the install folder is: a cut path finds no file.
std::wstring LanguageFilePath(const wchar_t* code)
{
    return ProgramFolder() + L"\\Lang\\" + code + L".ini";
}

static std::wstring IndexFilePath()
{
    return ProgramFolder() + L"\\Lang\\LANGUAGES.ini";
}

bool LanguageCodeMatches(const wchar_t* code, const wchar_t* language)
{
    return _wcsnicmp(code, language, 2) == 0;
}

static void ReadText(const wchar_t* path, const wchar_t* section, int key, const wchar_t* fallback, wchar_t* text)
{
    wchar_t name[16];
    swprintf(name, 16, L"%d", key);
    GetPrivateProfileStringW(section, name, fallback, text, TextCapacity, path);
}

static void Notice(HWND owner, const wchar_t* text)
{
    MessageBoxW(owner, text, L"Notification", MB_OK);
}

static void SetMenuText(HMENU menu, UINT id, wchar_t* text)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_STRING;
    wchar_t present[TextCapacity] = {};
    item.dwTypeData = present;
    item.cch = TextCapacity;
    if (!GetMenuItemInfoW(menu, id, FALSE, &item))
        return;
    item.dwTypeData = text;
    SetMenuItemInfoW(menu, id, FALSE, &item);
}

static void TranslateMenu(const wchar_t* file, const LanguageTargets& targets)
{
    wchar_t text[TextCapacity];
    for (UINT id = IDM_VISIT_SITE; id <= IDM_EXIT; ++id) {
        ReadText(file, L"MENU", static_cast<int>(id), L"", text);
        if (text[0] != L'\0' && targets.TrayMenu != nullptr)
            SetMenuText(targets.TrayMenu, id, text);
    }
    ReadText(file, L"MENU", IDM_OPEN_FOLDER, L"Open folder", text);
    if (targets.WallpapersMenu != nullptr)
        SetMenuText(targets.WallpapersMenu, IDM_OPEN_FOLDER, text);
}

static void InsertItem(HWND dialog, int list, int position, const wchar_t* text)
{
    SendDlgItemMessageW(dialog, list, CB_INSERTSTRING, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text));
}

// Fills the language list from the index; with a choice, the chosen code
// becomes the language. False when there is no index.
static bool FillLanguageList(HWND dialog, int choice, AppSettings& settings, const LanguageTargets& targets)
{
    const std::wstring indexPath = IndexFilePath();
    const wchar_t* index = indexPath.c_str();
    if (!PathFileExistsW(index)) {
        Notice(targets.Owner, L"Catn't find LANGUAGES.ini file");
        return false;
    }
    wchar_t code[TextCapacity];
    wchar_t name[TextCapacity];
    for (int i = 0;; ++i) {
        ReadText(index, L"FILES", i, L"", code);
        if (code[0] == L'\0')
            break;
        ReadText(index, L"LANGUAGES", i, L"", name);
        InsertItem(dialog, IDC_LANGUAGE_LIST, i, name);
        if (choice == -1 && LanguageCodeMatches(code, settings.Language))
            SendDlgItemMessageW(dialog, IDC_LANGUAGE_LIST, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        if (i == choice) {
            lstrcpynW(settings.Language, code, 16);
            SendDlgItemMessageW(dialog, IDC_LANGUAGE_LIST, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
    }
    return true;
}

static void TranslateDialog(HWND dialog, const wchar_t* file)
{
    wchar_t text[TextCapacity];
    ReadText(file, L"OPT_DIALOG", 1000, L"Options", text);
    SetWindowTextW(dialog, text);
    for (int id = IDC_WINDOWS_GROUP; id <= IDC_EXIT; ++id) {
        ReadText(file, L"OPT_DIALOG", id, L"", text);
        if (text[0] != L'\0')
            SetDlgItemTextW(dialog, id, text);
    }
}

// Items with no text are still added: the position is the value.
static void FillIntervalLists(HWND dialog, const wchar_t* file)
{
    wchar_t text[TextCapacity];
    for (int k = 0; k < 5; ++k) {
        ReadText(file, L"OPT_DIALOG", 1024 + k, L"", text);
        InsertItem(dialog, IDC_AUTO_CHANGE_LIST, k, text);
    }
    for (int k = 0; k < 5; ++k) {
        ReadText(file, L"OPT_DIALOG", 1029 + k, L"", text);
        InsertItem(dialog, IDC_CAMERA_LIST, k, text);
    }
}

// A level the graphics cannot do is left out, and with it every level
// above: the item's position is its level.
static void FillQualityList(HWND dialog, const wchar_t* file, const LanguageTargets& targets)
{
    wchar_t text[TextCapacity];
    for (int k = 0; k < 3; ++k) {
        const unsigned char quality = static_cast<unsigned char>(k + 1);
        if (targets.QualityOffered != nullptr && !targets.QualityOffered(quality))
            break;
        ReadText(file, L"OPT_DIALOG", 1035 + k, L"", text);
        InsertItem(dialog, IDC_QUALITY_LIST, k, text);
    }
}

// The stored code goes into a file's path: only letters and digits name a
// language file of the Lang folder, never a path of their own.
bool UsableLanguageCode(const wchar_t* code)
{
    if (code[0] == L'\0')
        return false;
    for (const wchar_t* c = code; *c != L'\0'; ++c) {
        const bool letter = (*c >= L'A' && *c <= L'Z') || (*c >= L'a' && *c <= L'z');
        if (!letter && !(*c >= L'0' && *c <= L'9'))
            return false;
    }
    return true;
}

// Only a code the index lists names a language. Without the index nothing
// can be told; its own notice comes with the dialog.
static bool LanguageListed(const wchar_t* code)
{
    const std::wstring indexPath = IndexFilePath();
    const wchar_t* index = indexPath.c_str();
    if (!PathFileExistsW(index))
        return true;
    wchar_t listed[TextCapacity];
    for (int i = 0;; ++i) {
        ReadText(index, L"FILES", i, L"", listed);
        if (listed[0] == L'\0')
            return false;
        if (lstrcmpiW(listed, code) == 0)
            return true;
    }
}

void ApplyLanguage(LanguageMode mode, HWND dialog, int choice, AppSettings& settings, const LanguageTargets& targets)
{
    std::wstring filePath = LanguageFilePath(settings.Language);
    const wchar_t* file = filePath.c_str();
    // At start-up the stored code is all there is; in the dialog the list
    // is filled all the same, so that a language can be chosen.
    const bool named = mode == LanguageMode::Dialog || LanguageListed(settings.Language);
    if (!UsableLanguageCode(settings.Language) || !named || !PathFileExistsW(file)) {
        Notice(targets.Owner, L"Catn't find *language*.ini file");
        return;
    }
    if (mode == LanguageMode::Menu) {
        TranslateMenu(file, targets);
        return;
    }
    if (!FillLanguageList(dialog, choice, settings, targets))
        return;
    // A stored code the index does not list names no file: the dialog keeps
    // its own texts until a language is chosen.
    if (!UsableLanguageCode(settings.Language) || !LanguageListed(settings.Language))
        return;
    filePath = LanguageFilePath(settings.Language);
    file = filePath.c_str();
    TranslateDialog(dialog, file);
    FillIntervalLists(dialog, file);
    FillQualityList(dialog, file, targets);
}
