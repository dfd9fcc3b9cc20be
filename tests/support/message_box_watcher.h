#pragma once
#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenMessageBox {
    DWORD ProcessId;
    std::wstring Caption;
    std::wstring Text;
};

// Watches for message boxes of the given process (0: any process but this
// one's watcher thread), records each box's caption and text and presses its
// default button, so a program under test never hangs on one.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(DWORD processId = 0);
    ~MessageBoxWatcher();
    void WatchProcess(DWORD processId);
    // Presses this button (IDNO, ...) on boxes that have it, instead of the
    // default one.
    void AnswerWith(int button);
    std::vector<SeenMessageBox> Seen();
    // Waits up to `timeoutMs` for at least `count` boxes.
    bool WaitForCount(size_t count, DWORD timeoutMs);

private:
    void Run();
    static BOOL CALLBACK Visit(HWND window, LPARAM self);
    void Inspect(HWND window);

    std::atomic<DWORD> processId_;
    std::atomic<int> answer_{0};
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<SeenMessageBox> seen_;
    std::vector<HWND> handled_;
    std::thread thread_;
};

// Text of a message box window: its caption and its message.
std::wstring MessageBoxText(HWND box);
