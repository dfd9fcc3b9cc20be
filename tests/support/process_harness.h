#pragma once
#include <windows.h>
#include <string>
#include <vector>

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
    // Its host window ("WC_Skyvane", "Skyvane"), once created; null on timeout.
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

// An install folder: the programs and a Wallpapers folder holding copies of
// the given fixture files, each at its relative path ("Nature\\Cube.skvw").
struct WallpaperFile {
    std::wstring Fixture;
    std::wstring RelativePath;
};
std::wstring MakeInstallFolder(const wchar_t* name, const std::vector<WallpaperFile>& wallpapers);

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
