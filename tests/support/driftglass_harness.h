#pragma once
#include <windows.h>
#include <atomic>
#include <string>
#include <thread>

// The preview scene as shipped (the repository's ScrSsc folder), and a copy
// of it in an install folder's "ScrSsc".
std::wstring ShippedPreviewScene();
void CopyPreviewScene(const std::wstring& installFolder);

// A borderless top-level window with a client area of the given size at a
// screen point, topmost: the display settings' preview box as the screen
// saver meets it. Made on the calling thread.
HWND CreatePreviewBoxWindow(int width, int height, POINT at);

// The preview's child window in `box` ("ScrClass", "SaverPreview"), or null.
HWND FindPreviewChild(HWND box);

// A preview box living on a thread of its own that answers its messages,
// as the box's own process does while a screen saver process draws in it.
class PreviewBoxThread {
public:
    PreviewBoxThread(int width, int height, POINT at);
    ~PreviewBoxThread();
    PreviewBoxThread(const PreviewBoxThread&) = delete;
    PreviewBoxThread& operator=(const PreviewBoxThread&) = delete;

    HWND Window() const { return window_; }
    // Destroys the box on its own thread, as the settings do on closing.
    void Close();

private:
    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> threadId_{0};
};

// The mouse moved on the Windows side, as a driver reports it.
void MoveMouseBy(int dx, int dy);

// How many instances run this image ("Skyvane.exe"): a program's guard,
// the same image started by the program, counts with it. And a watch that
// keeps the largest count seen while it lives.
int CountProcesses(const wchar_t* imageName);

// Waits until no process at all runs this image, guards included.
bool WaitUntilNoProcess(const wchar_t* imageName, DWORD timeoutMs);
class ProcessCountWatch {
public:
    explicit ProcessCountWatch(const wchar_t* imageName);
    ~ProcessCountWatch();
    ProcessCountWatch(const ProcessCountWatch&) = delete;
    ProcessCountWatch& operator=(const ProcessCountWatch&) = delete;
    int Most() const { return most_; }

private:
    std::wstring imageName_;
    std::atomic<bool> stop_{false};
    std::atomic<int> most_{0};
    std::thread thread_;
};

// The full path of a process's program file.
std::wstring ProcessImagePath(DWORD processId);
