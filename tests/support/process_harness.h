#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/message_box_watcher.h"

// The real Skyvane.exe run as its own process from an install folder.
class SkyvaneProcess {
public:
    SkyvaneProcess() = default;
    ~SkyvaneProcess();
    SkyvaneProcess(const SkyvaneProcess&) = delete;
    SkyvaneProcess& operator=(const SkyvaneProcess&) = delete;

    // Starts `exe` in `folder` (its working folder) with `arguments`.
    bool Start(const std::wstring& exe, const std::wstring& folder, const std::wstring& arguments);
    // Takes on a Skyvane that something else started (a shortcut, an
    // installer), by its host window; false when there is none.
    bool AttachToRunning();
    DWORD Id() const { return processId_; }
    HANDLE Handle() const { return process_; }
    bool Running() const;
    // The exit code, or STILL_ACTIVE when it has not ended in time.
    DWORD WaitForExit(DWORD timeoutMs);
    // Its host window (HostWindowClass, HostWindowTitle), once created; null on timeout.
    HWND WaitForHostWindow(DWORD timeoutMs);
    // True once its host window has handled a message sent to it now, that
    // is, once its thread has come round to its messages.
    bool Answers(DWORD timeoutMs);
    // Waits until start-up is over: the settings have been read (the last
    // wallpaper's path is stored then) and the host window answers after that.
    bool WaitUntilStarted(DWORD timeoutMs);
    // Its host window once it has taken the desktop over (which ends with
    // the wallpaper layout values written); null when it has no window.
    HWND WaitUntilDesktopTaken(DWORD timeoutMs);
    // Ends it the way the user's "Exit" does, and waits.
    DWORD ExitThroughMenu(DWORD timeoutMs);
    void Kill();
    // Ends it as the Linux kernel would end it, with SIGKILL to the Wine
    // process that runs it: no Windows code of it runs on the way out.
    // False when that process cannot be found or killed.
    bool KillLinuxProcess();

private:
    void WaitForChildren();

    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    std::wstring exe_;
};

// A program run to its end, what it wrote to its standard output and error
// caught apart (Skyvane.com writes UTF-8 to a pipe).
struct ProgramRun {
    DWORD ExitCode = STILL_ACTIVE;  // also after `timeoutMs` without an end
    std::string Output;
    std::string Error;
};
ProgramRun RunToEnd(const std::wstring& exe, const std::wstring& folder, const std::wstring& arguments,
                    DWORD timeoutMs = 120000);

// An install folder: the programs and a Wallpapers folder holding copies of
// the given fixture files, each at its relative path ("Nature\\Cube.skvw").
struct WallpaperFile {
    std::wstring Fixture;
    std::wstring RelativePath;
};
std::wstring MakeInstallFolder(const wchar_t* name, const std::vector<WallpaperFile>& wallpapers);

// Starts `program` switched off, as its autostart entry starts it at logon:
// "-z" from a working folder that is not the install folder, which it finds
// through the path stored for it. `boxes` watches it from the start. The
// stored last wallpaper is cleared, so WaitUntilStarted waits for this
// start's. Its host window, or null when none came.
HWND StartSwitchedOff(SkyvaneProcess& program, MessageBoxWatcher& boxes, const std::wstring& installFolder);

// The colour a fresh switched-off start paints the screen in first, so that
// a frame the program draws shows as a change.
static const COLORREF SwitchedOffMarker = RGB(10, 60, 110);

// A fresh switched-off start and what watches it.
struct SwitchedOffProgram {
    std::wstring Folder;
    SkyvaneProcess Program;
    MessageBoxWatcher Boxes{static_cast<DWORD>(-1)};
    HWND Host = nullptr;
};

// The program's registry keys cleared, a new install folder `name` holding
// the cube scene, the screen painted in SwitchedOffMarker, then
// StartSwitchedOff. Records a test failure when a step fails (Host is then
// null).
std::unique_ptr<SwitchedOffProgram> StartSwitchedOffFresh(const wchar_t* name);

// Pumps this thread's messages for a while.
void PumpMessagesFor(DWORD ms);

// Pumps this thread's messages until `condition` holds or `timeoutMs` have
// passed; for what arrives as messages to this thread (WinEvents, sends).
template <typename Condition> bool PumpMessagesUntil(Condition condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        PumpMessagesFor(10);
    }
    return true;
}

// The desktop colour and wallpaper as the system has them now. Under Wine
// this process keeps the values it started with, so a fresh process is
// asked.
struct DesktopNow {
    COLORREF Colour;
    std::wstring Wallpaper;
};
DesktopNow CurrentDesktop();
