// The names and numbers other processes reach Skyvane by. Driftglass finds
// the host window and sends it WM_SCREENSAVER, a second start sends
// WM_ANOTHER_INSTANCE, SkyvaneImport and the installer send the exit
// command, the shell calls back with WM_TRAYNOTIFY, and the language files
// key the menu's texts by command id. An installed Driftglass or language
// file may come from another build than the Skyvane beside it, so these
// only change on purpose.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "commands/command_message.h"
#include "resources/program_messages.h"
#include "tests/support/test_paths.h"

namespace {

TEST(ProtocolNumbers, WindowClassesAndTitles)
{
    const struct {
        const char* Name;
        const wchar_t* Used;
        const wchar_t* Pinned;
    } names[] = {
        {"HostWindowClass", HostWindowClass, L"WC_Skyvane"},
        {"HostWindowTitle", HostWindowTitle, L"Skyvane"},
        {"WallpaperWindowClass", WallpaperWindowClass, L"WC_SkyvaneWallpaper"},
        {"ScreenSaverWindowClass", ScreenSaverWindowClass, L"WC_Driftglass"},
        {"ScreenSaverWindowTitle", ScreenSaverWindowTitle, L"Driftglass"},
    };
    for (const auto& name : names)
        EXPECT_EQ(Narrow(name.Pinned), Narrow(name.Used)) << name.Name;
}

TEST(ProtocolNumbers, WindowMessagesAndMenuCommands)
{
    const struct {
        const char* Name;
        UINT Used;
        UINT Pinned;
    } numbers[] = {
        {"WM_TRAYNOTIFY", WM_TRAYNOTIFY, WM_USER + 1},
        {"WM_SCREENSAVER", WM_SCREENSAVER, WM_USER + 33},
        {"WM_ANOTHER_INSTANCE", WM_ANOTHER_INSTANCE, WM_USER + 34},
        {"IDM_VISIT_SITE", IDM_VISIT_SITE, 1000},
        {"IDM_SCREENSHOT", IDM_SCREENSHOT, 1001},
        {"IDM_OPTIONS", IDM_OPTIONS, 1002},
        {"IDM_WALLPAPERS", IDM_WALLPAPERS, 1003},
        {"IDM_SHUTDOWN", IDM_SHUTDOWN, 1004},
        {"IDM_EXIT", IDM_EXIT, 1005},
        {"IDM_FIRST_START_DONE", IDM_FIRST_START_DONE, 1007},
        {"IDM_OPEN_FOLDER", IDM_OPEN_FOLDER, 1008},
        {"IDM_WALLPAPER_FIRST", IDM_WALLPAPER_FIRST, 1011},
    };
    for (const auto& number : numbers)
        EXPECT_EQ(number.Pinned, number.Used) << number.Name;
}

// Every shipped language file names the menu's items by these keys of its
// [MENU] section; the English texts say which key is which item.
TEST(ProtocolNumbers, LanguageFilesKeyTheMenuByCommand)
{
    const struct {
        const char* Name;
        UINT Command;
        const wchar_t* Key;
        const wchar_t* English;
    } items[] = {
        {"IDM_VISIT_SITE", IDM_VISIT_SITE, L"1000", L"Visit skyvane.app"},
        {"IDM_SCREENSHOT", IDM_SCREENSHOT, L"1001", L"Take screenshot"},
        {"IDM_OPTIONS", IDM_OPTIONS, L"1002", L"Options..."},
        {"IDM_WALLPAPERS", IDM_WALLPAPERS, L"1003", L"Wallpapers"},
        {"IDM_SHUTDOWN", IDM_SHUTDOWN, L"1004", L"Switch off"},
        {"IDM_EXIT", IDM_EXIT, L"1005", L"Exit"},
        {"IDM_OPEN_FOLDER", IDM_OPEN_FOLDER, L"1008", L"Open folder"},
    };
    for (const auto& item : items)
        EXPECT_EQ(Narrow(item.Key), std::to_string(item.Command)) << item.Name;
    const std::wstring folder = ShippedLanguageFolder();
    const std::wstring index = folder + L"\\LANGUAGES.ini";
    int files = 0;
    for (int i = 0;; ++i) {
        wchar_t code[16] = {};
        GetPrivateProfileStringW(L"FILES", std::to_wstring(i).c_str(), L"", code, 16, index.c_str());
        if (code[0] == L'\0')
            break;
        ++files;
        const std::wstring file = folder + L"\\" + code + L".ini";
        for (const auto& item : items) {
            wchar_t text[128] = {};
            GetPrivateProfileStringW(L"MENU", item.Key, L"", text, 128, file.c_str());
            if (lstrcmpW(code, L"EN") == 0)
                EXPECT_EQ(Narrow(item.English), Narrow(text)) << "EN.ini [MENU] " << Narrow(item.Key);
            else
                EXPECT_NE(L'\0', text[0]) << Narrow(code) << ".ini has no [MENU] " << Narrow(item.Key);
        }
    }
    EXPECT_GT(files, 0) << "no language listed in " << Narrow(index);
}

// Skyvane.com and Skyvane.exe send commands to a running Skyvane that may
// be of another build: the instance mutex they look for and the tags of
// the command and its answer stay as they are.
TEST(ProtocolNumbers, TheCommandLinesMessages)
{
    EXPECT_EQ("SkyvaneMEx", Narrow(InstanceMutexName));
    EXPECT_EQ(0x534B5643u, CommandMessageTag);
    EXPECT_EQ(0x534B5641u, AnswerMessageTag);
    const struct {
        CommandStatus Status;
        LRESULT Pinned;
    } statuses[] = {
        {CommandStatus::Unanswered, 0}, {CommandStatus::Done, 1},      {CommandStatus::NotAWallpaper, 2},
        {CommandStatus::Refused, 3},    {CommandStatus::Busy, 4},      {CommandStatus::Malformed, 5},
        {CommandStatus::NotOurs, 6},
    };
    for (const auto& status : statuses)
        EXPECT_EQ(status.Pinned, static_cast<LRESULT>(status.Status));
    const Command command = {Verb::Wallpaper, L"C:\\A"};
    // The running program's proof first: a build before it takes the proof
    // for an unknown verb and answers Malformed, which the sender reports.
    const std::wstring packed = PackCommand(L"0a1b", command);
    EXPECT_EQ(std::wstring(L"0a1b\0--wallpaper\0C:\\A\0", 22), packed);
}

// The installer, an NSIS script, keeps its own copy of what it needs to end
// a running Skyvane.
TEST(ProtocolNumbers, InstallerEndsSkyvaneByItsWindowAndExitCommand)
{
    const std::string script = ReadFileBytes(FromUnixPath(SKYVANE_INSTALLER_SCRIPT_UNIX));
    ASSERT_FALSE(script.empty()) << SKYVANE_INSTALLER_SCRIPT_UNIX;
    const std::string exitCommand = "!define EXIT_COMMAND ";
    const size_t defined = script.find(exitCommand);
    ASSERT_NE(std::string::npos, defined) << "no " << exitCommand;
    const size_t value = defined + exitCommand.size();
    EXPECT_EQ(std::to_string(IDM_EXIT), script.substr(value, script.find_first_of("\r\n", value) - value));
    const std::string findHost =
        "FindWindow $0 \"" + Narrow(HostWindowClass) + "\" \"" + Narrow(HostWindowTitle) + "\"";
    EXPECT_NE(std::string::npos, script.find(findHost)) << "no " << findHost;
}

}  // namespace
