// SkyvaneImport: makes a wallpaper of a glTF or OBJ model. From a console it
// reports there; dropped onto in Explorer, where its console would flash
// and vanish, it reports in a message box instead.
#include <windows.h>
#include <shellapi.h>

#include "importer/image_files.h"
#include "importer/import_arguments.h"
#include "importer/import_pipeline.h"
#include "importer/skyvane_restart.h"
#include "settings/settings_store.h"
#include "settings/user_folders.h"

namespace {

// A console shared with whoever started us is a command prompt, and output
// taken into a pipe or a file has a reader too. A console of our own, or
// none, means Explorer started us: a model dropped onto the program.
bool ReportsInConsole()
{
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) > 1)
        return true;
    const DWORD output = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE));
    return output == FILE_TYPE_DISK || output == FILE_TYPE_PIPE;
}

void Print(HANDLE stream, const std::string& text)
{
    const std::wstring wide = FromUtf8(text + "\n");
    DWORD written = 0, mode = 0;
    if (GetConsoleMode(stream, &mode)) {
        WriteConsoleW(stream, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const std::string line = text + "\r\n";
    WriteFile(stream, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::wstring InstallFolder()
{
    // Asked again with a larger buffer for as long as the path fills it.
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &folder[0], static_cast<DWORD>(folder.size()));
        if (length == 0)
            return L".";
        if (length < folder.size()) {
            folder.resize(length);
            break;
        }
        folder.resize(folder.size() * 2);
    }
    const size_t slash = folder.find_last_of(L'\\');
    return slash == std::wstring::npos ? L"." : folder.substr(0, slash);
}

// The menu path of `meshPath` below `root` ("A" > "B" > "Name"), or "" when
// it is not below it.
std::string MenuPlace(const std::wstring& meshPath, const std::wstring& root)
{
    const std::wstring below = root + L"\\";
    if (meshPath.size() <= below.size() || _wcsnicmp(meshPath.c_str(), below.c_str(), below.size()) != 0)
        return std::string();
    std::string place;
    std::wstring rest = meshPath.substr(below.size());
    rest.erase(rest.size() - 5);  // ".skvw"
    for (wchar_t& c : rest)
        if (c == L'\\')
            place += "\" > \"";
        else
            place += ToUtf8(std::wstring(1, c));
    return "\"" + place + "\"";
}

// Where the new wallpaper is in the tray icon's menu, or what to do so it is.
std::string HowToPick(const std::wstring& meshPath, const std::wstring& installFolder, const std::wstring& userFolder)
{
    std::string place = MenuPlace(meshPath, installFolder + L"\\Wallpapers");
    if (place.empty() && !userFolder.empty()) {
        place = MenuPlace(meshPath, userFolder);
        if (!place.empty())
            place = "\"" + ToUtf8(UserWallpapersMenuName) + "\" > " + place;
    }
    if (place.empty()) {
        const std::wstring folder = meshPath.substr(0, meshPath.find_last_of(L'\\'));
        return "move " + ToUtf8(folder) + " into " + ToUtf8(userFolder.empty() ? L"Skyvane's wallpaper folder" : userFolder) +
               ", start Skyvane and pick it in the wallpaper menu of its tray icon";
    }
    return "start Skyvane and pick " + place + " in the wallpaper menu of its tray icon";
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool console = ReportsInConsole();
    if (!console)
        FreeConsole();
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    const ImportArguments parsed = ParseImportArguments(arguments);

    std::string report, warnings;
    int exitCode = ImportBadInput;
    if (!parsed.Ok) {
        report = "SkyvaneImport: " + parsed.Error + ".\n" + ImportUsage;
    } else {
        ImportRequest request;
        request.ModelPath = parsed.ModelPath;
        request.Name = parsed.Name;
        request.IntoFolder = parsed.IntoFolder;
        request.UserWallpapers = UserWallpapersFolder();
        const ImportOutcome outcome = ImportModel(request);
        exitCode = outcome.ExitCode;
        report = outcome.Message;
        for (const std::string& warning : outcome.Warnings)
            warnings += "Warning: " + warning + ".\n";
        if (exitCode == ImportSucceeded) {
            MarkNewWallpaper(outcome.MeshPath.c_str());
            switch (ShowInRunningSkyvane(outcome.MeshPath, 30000)) {
            case SkyvaneRestart::Restarted:
                report += "\nSkyvane has been started again on the new wallpaper.";
                break;
            case SkyvaneRestart::NotRunning:
                report += "\nTo show it, " + HowToPick(outcome.MeshPath, InstallFolder(), request.UserWallpapers) + ".";
                break;
            case SkyvaneRestart::DidNotEnd:
                report += "\nSkyvane did not end when asked. To show the wallpaper, exit Skyvane, " +
                          HowToPick(outcome.MeshPath, InstallFolder(), request.UserWallpapers) + ".";
                break;
            case SkyvaneRestart::DidNotStart:
                report += "\nSkyvane could not be started again. To show the wallpaper, " +
                          HowToPick(outcome.MeshPath, InstallFolder(), request.UserWallpapers) + ".";
                break;
            }
        }
    }
    if (console) {
        if (!warnings.empty())
            Print(GetStdHandle(STD_ERROR_HANDLE), warnings.substr(0, warnings.size() - 1));
        Print(GetStdHandle(exitCode == ImportSucceeded ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE), report);
    } else {
        const std::wstring text = FromUtf8(warnings.empty() ? report : report + "\n\n" + warnings);
        MessageBoxW(nullptr, text.c_str(), L"Notification",
                    MB_OK | (exitCode == ImportSucceeded ? (warnings.empty() ? MB_ICONINFORMATION : MB_ICONWARNING) : MB_ICONERROR));
    }
    return exitCode;
}
