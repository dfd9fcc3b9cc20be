/*
 * Starts, watches and ends the program as a separate process for tests, and builds the install
 * folders it runs from. SkyvaneProcess holds one process handle and id: Start or AttachToRunning
 * fills them, and the waits poll that handle, the registry and the host window found by class and
 * title. Kill and KillLinuxProcess close the handle and set it back to null, after which Running
 * is false; both exits first wait for processes whose parent id is the program's. RunToEnd runs a
 * console program with its output piped back, and CurrentDesktop asks a fresh probe process for
 * the desktop values through a temporary file.
 */
#include "tests/support/process_harness.h"

#include <shlwapi.h>
#include <tlhelp32.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "resources/program_messages.h"
#include "tests/support/desktop_session.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_paths.h"

SkyvaneProcess::~SkyvaneProcess()
{
    // A process still running is ended and its handle closed, so a test that stops midway leaves
    // no program running into the next test.
    Kill();
}

bool SkyvaneProcess::Start(const std::wstring& exe, const std::wstring& folder, const std::wstring& arguments)
{
    // The path is quoted so a folder with spaces stays one argument; e.g. C:\My Tests\Skyvane.exe
    // with -z gives "C:\My Tests\Skyvane.exe" -z.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into the command line buffer, hence the mutable string rather than
    // c_str(); no handles are inherited.
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
        return false;
    // Only the process handle is kept; the thread handle is closed at once so it is not held open.
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    // The path is kept for KillLinuxProcess, which finds the Linux process by this file name.
    exe_ = exe;
    return true;
}

bool SkyvaneProcess::AttachToRunning()
{
    // The first window with the host class and title is taken, whichever process owns it; its
    // owner becomes the process held.
    HWND host = FindWindowW(HostWindowClass, HostWindowTitle);
    if (host == nullptr)
        return false;
    DWORD id = 0;
    GetWindowThreadProcessId(host, &id);
    // SYNCHRONIZE for the waits, query rights for the exit code and terminate rights for Kill: the
    // rights the other members use.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, id);
    if (process == nullptr)
        return false;
    // A process held before is ended and released only once the new one is open, so a failed
    // attach leaves the old one in place.
    Kill();
    process_ = process;
    processId_ = id;
    return true;
}

bool SkyvaneProcess::Running() const
{
    // A zero wait only checks the handle: signalled means the process has ended.
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

DWORD SkyvaneProcess::WaitForExit(DWORD timeoutMs)
{
    // With no process the result is the same as a timeout, so callers see an empty object as still
    // running.
    if (process_ == nullptr)
        return STILL_ACTIVE;
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    // Children are waited for before the exit code is read, so the program's helper processes have
    // ended, or had their ten seconds each, when a code comes back.
    WaitForChildren();
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

// The program's guard ends by itself once it has given the desktop back; a
// test that goes on before then would meet it still holding the install
// folder's files.
void SkyvaneProcess::WaitForChildren()
{
    // Children are found by parent process id in a snapshot of every process; when no snapshot can
    // be taken the wait is skipped.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    std::vector<DWORD> children;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    // The program's own entry is skipped, so it never waits for itself.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == processId_ && entry.th32ProcessID != processId_)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    for (DWORD child : children) {
        // A child that has already ended or cannot be opened is passed over.
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, child);
        if (process == nullptr)
            continue;
        // Each child gets at most ten seconds, so a child that does not end delays the caller by
        // that much for each such child.
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
}

HWND SkyvaneProcess::WaitForHostWindow(DWORD timeoutMs)
{
    // Tick differences are unsigned, so the elapsed time stays right across the counter's wrap.
    const DWORD start = GetTickCount();
    do {
        HWND window = nullptr;
        // Every top-level window with the host class and title is walked, since another Skyvane
        // may own one too; only the one owned by this process counts.
        while ((window = FindWindowExW(nullptr, window, HostWindowClass, HostWindowTitle)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == processId_)
                return window;
        }
        // A program that has ended will never make the window, so the wait stops at once instead
        // of running out the timeout.
        if (!Running())
            return nullptr;
        // Polled every 50 ms; the body runs once even with a zero timeout.
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

bool SkyvaneProcess::Answers(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    HWND host = WaitForHostWindow(timeoutMs);
    if (host == nullptr)
        return false;
    // The time spent finding the window comes off the budget, with at least 1 ms left for the
    // message; e.g. timeout 5000 with 4200 spent leaves 800, and 6000 spent leaves 1.
    const DWORD spent = GetTickCount() - start;
    DWORD_PTR result = 0;
    // Not SMTO_ABORTIFHUNG: a program busy starting up on a loaded machine
    // can look hung for a while and still answer in time.
    return SendMessageTimeoutW(host, WM_NULL, 0, 0, SMTO_NORMAL, spent < timeoutMs ? timeoutMs - spent : 1,
                               &result) != 0;
}

bool SkyvaneProcess::WaitUntilStarted(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // The condition also holds once the program has exited, so a start that crashes ends the wait
    // early; the second Running check tells that exit from a finished start.
    if (!WaitFor([&] { return RegistryValueExists(ProgramKey, L"PathToLastWp") || !Running(); }, timeoutMs) ||
        !Running())
        return false;
    const DWORD spent = GetTickCount() - start;
    // The rest of the budget, at least 1 ms, goes to Answers, which looks for the host window
    // again and then sends it a message.
    return Answers(spent < timeoutMs ? timeoutMs - spent : 1);
}

HWND SkyvaneProcess::WaitUntilDesktopTaken(DWORD timeoutMs)
{
    // The timeout is spent once on the window and again on the registry value, so the call can
    // take up to twice timeoutMs.
    HWND host = WaitForHostWindow(timeoutMs);
    if (host != nullptr)
        WaitFor([&] { return RegistryValueExists(L"Control Panel\\Desktop", L"TileWallpaper"); }, timeoutMs);
    return host;
}

DWORD SkyvaneProcess::ExitThroughMenu(DWORD timeoutMs)
{
    // The window is looked for only briefly; with none the command is not sent and WaitForExit
    // just waits for the process to end.
    HWND host = WaitForHostWindow(1000);
    // Posted rather than sent, so a program that is busy or showing a dialog does not block the
    // test.
    if (host != nullptr)
        PostMessageW(host, WM_COMMAND, IDM_EXIT, 0);
    return WaitForExit(timeoutMs);
}

void SkyvaneProcess::Kill()
{
    if (process_ == nullptr)
        return;
    // Only a running process is terminated, with exit code 1 and five seconds to end; an ended one
    // just has its handle closed.
    if (Running()) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 5000);
        WaitForChildren();
    }
    CloseHandle(process_);
    // Null marks the object as empty for every other member.
    process_ = nullptr;
}

namespace {

// The NUL-separated fields of a /proc file.
std::vector<std::string> ProcFields(const std::string& content)
{
    // Splits at each NUL and drops empty fields; e.g. "a.exe\0\0x\0" gives "a.exe" and "x".
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find('\0', start);
        const std::string field = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!field.empty())  // Wine pads the command line with nulls
            fields.push_back(field);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return fields;
}

// The Linux process of this Wine prefix that runs `exe` with no arguments
// (Wine shows a program's Windows path as its first argument; the guard's
// has "-guard" after it). 0 when there is none.
long LinuxProcessOf(const std::wstring& exe)
{
    // Only the file name is compared, because the command line under /proc holds the Windows path
    // the program was started with.
    const std::wstring exeName = PathFindFileNameW(exe.c_str());
    wchar_t prefix[1024] = {};
    // The process must carry this process's own WINEPREFIX entry, so a program running in another
    // prefix is not picked.
    GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024);
    const std::wstring wanted = std::wstring(L"WINEPREFIX=") + prefix;
    WIN32_FIND_DATAW entry;
    // The Z: drive shows the Linux root under Wine, so /proc is read as ordinary files.
    HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    long found = 0;
    do {
        const std::wstring name = entry.cFileName;
        // Only folders named by digits are processes.
        if (name.find_first_not_of(L"0123456789") != std::wstring::npos)
            continue;
        const std::wstring folder = L"Z:\\proc\\" + name;
        const std::vector<std::string> arguments = ProcFields(ReadFileBytes(folder + L"\\cmdline"));
        // Exactly one field is required: the guard, which has -guard after its path, and any run
        // with other arguments are passed over.
        if (arguments.size() != 1 || lstrcmpiA(PathFindFileNameA(arguments[0].c_str()), Narrow(exeName).c_str()) != 0)
            continue;
        for (const std::string& variable : ProcFields(ReadFileBytes(folder + L"\\environ"))) {
            if (std::wstring(variable.begin(), variable.end()) == wanted)
                found = _wtol(name.c_str());
        }
    } while (found == 0 && FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

// Wine runs the program as an ordinary Linux process, and its code may make
// the kernel's own calls: kill(2) is call 62 on x86-64.
bool SendSigkill(long pid)
{
#if defined(__x86_64__)
    long result = 0;
    // rax carries the call number in and the result out, rdi the pid and rsi signal 9 (SIGKILL);
    // the syscall instruction overwrites rcx and r11, so they are listed as clobbered.
    __asm__ volatile("syscall" : "=a"(result) : "a"(62L), "D"(pid), "S"(9L) : "rcx", "r11", "memory");
    return result == 0;
#else
    (void)pid;
    // On other builds no signal is sent and the caller reports failure.
    return false;
#endif
}

}  // namespace

bool SkyvaneProcess::KillLinuxProcess()
{
    // The Windows handle is still needed afterwards to see the process end.
    if (process_ == nullptr || !Running())
        return false;
    const long pid = LinuxProcessOf(exe_);
    if (pid == 0 || !SendSigkill(pid))
        return false;
    // Success means the Windows side saw the process end within five seconds of the signal; the
    // handle is closed either way.
    const bool ended = WaitForSingleObject(process_, 5000) == WAIT_OBJECT_0;
    WaitForChildren();
    CloseHandle(process_);
    process_ = nullptr;
    return ended;
}

ProgramRun RunToEnd(const std::wstring& exe, const std::wstring& folder, const std::wstring& arguments,
                    DWORD timeoutMs)
{
    ProgramRun run;
    // Both pipes are made inheritable so the child can receive their write ends.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0))
        return run;
    if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) {
        CloseHandle(outRead);
        CloseHandle(outWrite);
        return run;
    }
    // The read ends are made uninheritable, so only the write ends pass to the child.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    // Standard input is this process's own.
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info = {};
    const BOOL started = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &info);
    // The parent's copies of the write ends are closed whether or not the start worked; after a
    // start the child holds the only ones.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        // Read while it runs and stop at its end: a pipe held open by a
        // process it started is not waited for.
        auto drain = [](HANDLE pipe, std::string& into) {
            char chunk[4096];
            DWORD waiting = 0, got = 0;
            // PeekNamedPipe comes first so ReadFile runs only when bytes are waiting and never
            // blocks on an empty pipe.
            while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
                   ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0)
                into.append(chunk, got);
        };
        const DWORD start = GetTickCount();
        bool ended = false;
        // Polls every 20 ms while draining; on timeout ended stays false and ExitCode keeps
        // STILL_ACTIVE.
        while (!(ended = WaitForSingleObject(info.hProcess, 20) == WAIT_OBJECT_0) && GetTickCount() - start < timeoutMs) {
            drain(outRead, run.Output);
            drain(errRead, run.Error);
        }
        // One more drain after the end picks up what was written just before the exit.
        drain(outRead, run.Output);
        drain(errRead, run.Error);
        if (ended)
            GetExitCodeProcess(info.hProcess, &run.ExitCode);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}

std::wstring MakeInstallFolder(const wchar_t* name, const std::vector<WallpaperFile>& wallpapers)
{
    // Each call makes a scratch folder for `name` and copies the three built programs and the
    // language files into it.
    const std::wstring folder = MakeScratchFolder(name);
    CopyFileOrFail(SkyvaneExePath(), folder + L"\\Skyvane.exe");
    CopyFileOrFail(SkyvaneComPath(), folder + L"\\Skyvane.com");
    CopyFileOrFail(DriftglassScrPath(), folder + L"\\Driftglass.scr");
    CopyLanguageFiles(folder);
    const std::wstring wallpaperRoot = folder + L"\\Wallpapers";
    CreateDirectoryW(wallpaperRoot.c_str(), nullptr);
    for (const WallpaperFile& file : wallpapers) {
        const std::wstring target = wallpaperRoot + L"\\" + file.RelativePath;
        const size_t slash = target.find_last_of(L'\\');
        // Folders along the relative path are created from the top down, and i > 2 skips the drive
        // part; e.g. for C:\t\Wallpapers\Nature\Cube.skvw this creates C:\t and C:\t\Wallpapers,
        // and the line below creates C:\t\Wallpapers\Nature.
        for (size_t i = 0; i < slash; ++i) {
            if (target[i] == L'\\' && i > 2)
                CreateDirectoryW(target.substr(0, i).c_str(), nullptr);
        }
        CreateDirectoryW(target.substr(0, slash).c_str(), nullptr);
        CopyFileOrFail(FixturePath(file.Fixture.c_str()), target);
    }
    return folder;
}

HWND StartSwitchedOff(SkyvaneProcess& program, MessageBoxWatcher& boxes, const std::wstring& installFolder)
{
    // The program starts from C:\, so the stored Path is what leads it to this install folder.
    SetRegistryText(ProgramKey, L"Path", installFolder);
    DeleteRegistryValue(ProgramKey, L"PathToLastWp");
    if (!program.Start(installFolder + L"\\Skyvane.exe", L"C:\\", L"-z")) {
        ADD_FAILURE() << "Skyvane.exe -z did not start from " << Narrow(installFolder);
        return nullptr;
    }
    // Watching begins right after the start, before the host window is awaited, so a box shown
    // early is not missed.
    boxes.WatchProcess(program.Id());
    HWND host = program.WaitForHostWindow(20000);
    EXPECT_NE(nullptr, host) << "no host window of Skyvane.exe -z; running: " << program.Running();
    return host;
}

std::unique_ptr<SwitchedOffProgram> StartSwitchedOffFresh(const wchar_t* name)
{
    auto started = std::make_unique<SwitchedOffProgram>();
    // The registry is cleared before the folder is made and the program started, so no earlier
    // test's settings reach this start.
    ClearSkyvaneRegistry();
    started->Folder = MakeInstallFolder(name, {{L"cube.skvw", L"Cube.skvw"}});
    if (!PaintScreen(SwitchedOffMarker)) {
        ADD_FAILURE() << "the screen does not show the marker colour";
        // The program is then not started: Host stays null while Folder is already set.
        return started;
    }
    started->Host = StartSwitchedOff(started->Program, started->Boxes, started->Folder);
    return started;
}

void PumpMessagesFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < ms) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Waits up to 10 ms for new input instead of spinning, so the loop can run past `ms` by
        // one wait plus the dispatching.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

DesktopNow CurrentDesktop()
{
    // These are the values returned when any step fails.
    DesktopNow now = {CLR_INVALID, L"<unknown>"};
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"skyvane-desktop-now.txt";
    // The old file is deleted first so a probe that writes nothing cannot leave an earlier answer
    // to be read.
    DeleteFileW(file.c_str());
    SkyvaneProcess probe;
    // The probe must exit with 0 within ten seconds; any other code or a timeout gives the
    // defaults.
    if (!probe.Start(DesktopStateProbePath(), L"C:\\", file) || probe.WaitForExit(10000) != 0)
        return now;
    // Read as UTF-8 text: the first line is the colour as a decimal number, the second the
    // wallpaper path.
    FILE* in = _wfopen(file.c_str(), L"r, ccs=UTF-8");
    if (in == nullptr)
        return now;
    wchar_t line[MAX_PATH + 2] = {};
    if (fgetws(line, MAX_PATH, in) != nullptr)
        now.Colour = static_cast<COLORREF>(wcstoul(line, nullptr, 10));
    line[0] = L'\0';
    if (fgetws(line, MAX_PATH, in) != nullptr) {
        now.Wallpaper = line;
        // The line break fgetws keeps is stripped from the path.
        while (!now.Wallpaper.empty() && (now.Wallpaper.back() == L'\n' || now.Wallpaper.back() == L'\r'))
            now.Wallpaper.pop_back();
    }
    fclose(in);
    return now;
}
