/*
 * Builds the help text: a version line, then each entry of a fixed table, looked up by key in the
 * language file's COMMAND_LINE section, with the English text as fallback. Entries without a typed
 * form stand as their own paragraph; the others are shown as a padded command column followed by
 * the text. The language file is picked from the user's UI language.
 */
#include "commands/help_text.h"

#include "resources/version.h"

namespace {

const wchar_t HelpSection[] = L"COMMAND_LINE";

// Each line of the help: what the user types, and the text the language
// files key by number.
const struct {
    const wchar_t* Typed;
    const wchar_t* Key;
    const wchar_t* English;
} HelpLines[] = {
    {nullptr, L"1", L"Commands to the running Skyvane:"},
    {L"--wallpaper PATH", L"2", L"show a wallpaper: a .skvw file or a package folder (starts Skyvane if needed)"},
    {L"--next", L"3", L"the next wallpaper of the Wallpapers folder"},
    {L"--previous", L"4", L"the previous wallpaper of the Wallpapers folder"},
    {L"--off", L"5", L"switch the live wallpaper off"},
    {L"--on", L"6", L"switch it on again (starts Skyvane if needed)"},
    {L"--toggle", L"7", L"switch it off, or on again"},
    {L"--screenshot [FILE]", L"8", L"save the current frame (JPEG; PNG or BMP by the name) and print the file"},
    {L"--camera next", L"9", L"move the camera to the next stop"},
    {L"--options", L"10", L"open the options"},
    {L"--menu", L"11", L"open the tray menu at the cursor"},
    {L"--exit", L"12", L"end Skyvane"},
    {L"--status", L"13", L"print the state as one line of key=value pairs"},
    {L"--help", L"14", L"show this help"},
    {nullptr, L"15", L"Exit codes: 0 done, 1 Skyvane is not running, 2 bad arguments or not a wallpaper, 3 refused."},
};

// Pads the typed column: "  skyvane " is 10 characters, so each command is padded, or cut, to 32
// and then followed by a space; "  skyvane --next" (16) gets 16 blanks.
const size_t TypedWidth = 22;

std::wstring Translated(const std::wstring& file, const wchar_t* key, const wchar_t* english)
{
    wchar_t text[512] = {};
    // The empty default means a missing file, section or key yields an empty text; an entry
    // translated as empty also falls back to English, and a longer translation is cut to fit 512
    // characters.
    GetPrivateProfileStringW(HelpSection, key, L"", text, 512, file.c_str());
    return text[0] != L'\0' ? text : english;
}

}  // namespace

const wchar_t* HelpLanguageCode(LANGID language)
{
    switch (PRIMARYLANGID(language)) {
    case LANG_FRENCH: return L"FR";
    case LANG_GERMAN: return L"DE";
    case LANG_SPANISH: return L"ES";
    case LANG_PORTUGUESE: return L"PT";
    case LANG_RUSSIAN: return L"RU";
    case LANG_HINDI: return L"IN";
    case LANG_JAPANESE: return L"JP";
    case LANG_CHINESE:
        // The Chinese file is in simplified characters.
        if (SUBLANGID(language) == SUBLANG_CHINESE_SIMPLIFIED || SUBLANGID(language) == SUBLANG_CHINESE_SINGAPORE)
            return L"CN";
        // Traditional Chinese has no file, so it gets English.
        return L"EN";
    default: return L"EN";
    }
}

std::wstring HelpText(const std::wstring& languageFolder, const wchar_t* code)
{
    const std::wstring file = languageFolder + L"\\" + code + L".ini";
    std::wstring help = L"Skyvane " SKYVANE_VERSION_SHORT_W L"\n";
    for (const auto& line : HelpLines) {
        const std::wstring text = Translated(file, line.Key, line.English);
        if (line.Typed == nullptr) {
            help += L"\n" + text + L"\n";
            continue;
        }
        std::wstring typed = std::wstring(L"  skyvane ") + line.Typed;
        typed.resize(TypedWidth + 10, L' ');
        help += typed + L" " + text + L"\n";
    }
    return help;
}

std::wstring HelpForThisUser(const std::wstring& programFolder)
{
    // The user's display language picks the file; a German UI reads Lang\DE.ini.
    return HelpText(programFolder + L"\\Lang", HelpLanguageCode(GetUserDefaultUILanguage()));
}
