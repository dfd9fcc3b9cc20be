/*
 * Reports crashes from an unhandled-exception filter. ReportCrash finds or creates the crash
 * folder. WriteCrashReport writes a minidump named by local time and process id, then appends a
 * line to crashes.log. It then prunes old dumps through KeepNewestDumps and DumpsBeyond. The
 * filter returns EXCEPTION_EXECUTE_HANDLER, so the process ends once the report is written.
 */
#include "app/crash_report.h"

#include <dbghelp.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>

static const size_t DumpsKept = 10;

std::wstring CrashFolder()
{
    // Asked for whole: a redirected profile folder may be longer than MAX_PATH.
    PWSTR local = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local))) {
        // The returned pointer must be freed with CoTaskMemFree whether SHGetKnownFolderPath
        // succeeded or not.
        CoTaskMemFree(local);
        return std::wstring();
    }
    std::wstring folder = std::wstring(local) + L"\\Skyvane";
    CoTaskMemFree(local);
    // Each level is created in turn because CreateDirectoryW makes only the last part of a path.
    // Its failure when the folder already exists is ignored.
    CreateDirectoryW(folder.c_str(), nullptr);
    folder += L"\\Crashes";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

std::vector<std::wstring> DumpsBeyond(std::vector<std::wstring> names, size_t keep)
{
    // The fixed-width timestamp makes name order match time order, so the oldest sort first. With
    // 12 names and keep 10, the first 2 are returned for deletion.
    std::sort(names.begin(), names.end());
    if (names.size() <= keep)
        return {};
    names.resize(names.size() - keep);
    return names;
}

static void KeepNewestDumps(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"crash-*.dmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring& name : DumpsBeyond(names, DumpsKept))
        DeleteFileW((folder + name).c_str());
}

static void AppendLogLine(const std::wstring& folder, const char* line)
{
    HANDLE log = CreateFileW((folder + L"crashes.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(log, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
    CloseHandle(log);
}

std::wstring WriteCrashReport(EXCEPTION_POINTERS* exception, const std::wstring& folder)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Sortable by time, and apart within one millisecond by the process.
    wchar_t name[80];
    // Zero-padded fields keep every name the same length up to the process id, which lets
    // DumpsBeyond order dumps by name.
    swprintf(name, 80, L"crash-%04u%02u%02u-%02u%02u%02u-%03u-%lu.dmp", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond, now.wMilliseconds, GetCurrentProcessId());
    const std::wstring path = folder + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    MINIDUMP_EXCEPTION_INFORMATION information = {GetCurrentThreadId(), exception, FALSE};
    const BOOL written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                                           exception != nullptr ? &information : nullptr, nullptr, nullptr);
    CloseHandle(file);
    // A dump that failed is deleted, so no partial file stays among those kept.
    if (!written) {
        DeleteFileW(path.c_str());
        return std::wstring();
    }
    char line[256];
    // Without exception pointers the log line records code 0 and a null address.
    const DWORD code = exception != nullptr ? exception->ExceptionRecord->ExceptionCode : 0;
    const void* address = exception != nullptr ? exception->ExceptionRecord->ExceptionAddress : nullptr;
    snprintf(line, sizeof(line), "%04u-%02u-%02u %02u:%02u:%02u exception 0x%08lX at %p, dump %ls\r\n", now.wYear,
             now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, static_cast<unsigned long>(code), address,
             name);
    AppendLogLine(folder, line);
    KeepNewestDumps(folder);
    return name;
}

static LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception)
{
    const std::wstring folder = CrashFolder();
    if (!folder.empty())
        WriteCrashReport(exception, folder);
    return EXCEPTION_EXECUTE_HANDLER;
}

void InstallCrashReporter()
{
    SetUnhandledExceptionFilter(ReportCrash);
}
