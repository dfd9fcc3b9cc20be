/*
 * A background thread, started in the constructor, scans all top-level windows every 50 ms until
 * the destructor sets stop_ and joins it. A box is taken if it is a visible dialog with the
 * message-box text control and its owner is the watched process, or any process when processId_ is
 * 0. Each such box is recorded once under lock_ and answered by posting a button click.
 * WatchProcess and AnswerWith may change the atomics while the thread runs.
 */
#include "tests/support/message_box_watcher.h"

#include <algorithm>

static const int MessageBoxTextId = 0xFFFF;

std::wstring MessageBoxText(HWND box)
{
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, MessageBoxTextId, text, 4096);
    return text;
}

MessageBoxWatcher::MessageBoxWatcher(DWORD processId) : processId_(processId)
{
    thread_ = std::thread([this] { Run(); });
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    stop_ = true;
    thread_.join();
}

void MessageBoxWatcher::WatchProcess(DWORD processId)
{
    processId_ = processId;
}

void MessageBoxWatcher::AnswerWith(int button)
{
    answer_ = button;
}

std::vector<SeenMessageBox> MessageBoxWatcher::Seen()
{
    std::lock_guard<std::mutex> guard(lock_);
    return seen_;
}

bool MessageBoxWatcher::WaitForCount(size_t count, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. The last check
    // catches boxes recorded during the final sleep.
    while (GetTickCount() - start < timeoutMs) {
        if (Seen().size() >= count)
            return true;
        Sleep(50);
    }
    return Seen().size() >= count;
}

void MessageBoxWatcher::Run()
{
    while (!stop_) {
        EnumWindows(Visit, reinterpret_cast<LPARAM>(this));
        Sleep(50);
    }
}

BOOL CALLBACK MessageBoxWatcher::Visit(HWND window, LPARAM self)
{
    reinterpret_cast<MessageBoxWatcher*>(self)->Inspect(window);
    return TRUE;
}

void MessageBoxWatcher::Inspect(HWND window)
{
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (wcscmp(className, L"#32770") != 0 || !IsWindowVisible(window))
        return;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    const DWORD wanted = processId_;
    if (wanted != 0 && owner != wanted)
        return;
    if (GetDlgItem(window, MessageBoxTextId) == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // handled_ stops a box from being recorded and clicked again on a later pass while it is
        // still closing.
        if (std::find(handled_.begin(), handled_.end(), window) != handled_.end())
            return;
        handled_.push_back(window);
        wchar_t caption[256] = {};
        GetWindowTextW(window, caption, 256);
        seen_.push_back({owner, caption, MessageBoxText(window)});
    }
    const int answer = answer_;
    // When answer_ is 0, or the box lacks that button, the code falls through to the OK/Cancel
    // click below.
    HWND chosen = answer != 0 ? GetDlgItem(window, answer) : nullptr;
    if (chosen != nullptr) {
        // Posting rather than sending keeps the watcher thread from blocking on the thread that
        // owns the box.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(chosen));
        return;
    }
    // The boxes we meet have an OK button; Escape would answer the others.
    HWND ok = GetDlgItem(window, IDOK);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(ok != nullptr ? IDOK : IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ok));
}
