// A second start of the real program only wakes the first one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "resources/program_messages.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"

namespace {

// Plays the running instance: holds the mutex and owns a window of the
// program's class and title, counting the wake-up messages it gets.
class StandInInstance {
public:
    StandInInstance()
    {
        mutex_ = CreateMutexW(nullptr, FALSE, L"SkyvaneMEx");
        thread_ = std::thread([this] { Run(); });
        EXPECT_TRUE(WaitFor([this] { return ready_.load(); }, 10000)) << "the stand-in instance's window";
    }
    ~StandInInstance()
    {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
        CloseHandle(mutex_);
    }
    int WakeUps() const { return wakeUps_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<StandInInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_ANOTHER_INSTANCE && self != nullptr) {
            self->wakeUps_ += 1;
            return 0;
        }
        if (message == WM_CLOSE) {
            DestroyWindow(window);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    void Run()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = HostWindowClass;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, HostWindowClass, HostWindowTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ready_ = true;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        UnregisterClassW(HostWindowClass, GetModuleHandleW(nullptr));
    }

    HANDLE mutex_ = nullptr;
    HWND window_ = nullptr;
    std::thread thread_;
    std::atomic<bool> ready_{false};
    std::atomic<int> wakeUps_{0};
};

// Window creations of one process, seen from outside through WinEvents,
// which reach this thread as messages.
class WindowCreationSpy {
public:
    WindowCreationSpy()
    {
        hook_ = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, Seen, 0, 0, WINEVENT_OUTOFCONTEXT);
        spy_ = this;
    }
    ~WindowCreationSpy()
    {
        UnhookWinEvent(hook_);
        spy_ = nullptr;
    }
    int CreationsBy(DWORD processId) const
    {
        int count = 0;
        for (DWORD id : creators_)
            count += id == processId ? 1 : 0;
        return count;
    }
    // Makes a window on another thread and pumps until its creation is
    // seen. The events come in the order they happened, so every creation
    // that happened before this call has then been counted.
    bool CatchUp(DWORD timeoutMs)
    {
        HANDLE seen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::atomic<HWND> marker{nullptr};
        std::thread maker([&] {
            HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
            marker = window;
            WaitForSingleObject(seen, timeoutMs + 1000);
            DestroyWindow(window);
        });
        const bool caughtUp = PumpMessagesUntil(
            [&] {
                const HWND window = marker;
                return window != nullptr && std::find(windows_.begin(), windows_.end(), window) != windows_.end();
            },
            timeoutMs);
        SetEvent(seen);
        maker.join();
        CloseHandle(seen);
        return caughtUp;
    }

private:
    static void CALLBACK Seen(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
    {
        if (spy_ == nullptr || object != OBJID_WINDOW || window == nullptr)
            return;
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        spy_->creators_.push_back(owner);
        spy_->windows_.push_back(window);
    }
    static WindowCreationSpy* spy_;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<DWORD> creators_;
    std::vector<HWND> windows_;
};
WindowCreationSpy* WindowCreationSpy::spy_ = nullptr;

TEST(SingleInstance, SecondStartInAnyModeWakesTheRunningOneOnceAndEnds)
{
    ClearSkyvaneRegistry();
    const std::wstring folder = MakeInstallFolder(L"second-start", {{L"cube.skvw", L"Cube.skvw"}});
    StandInInstance running;
    MessageBoxWatcher boxes;
    WindowCreationSpy spy;

    int expected = 0;
    for (const wchar_t* arguments : {L"", L"-a", L"-z", L"/s", L"xa", L"-q"}) {
        const std::string name(arguments, arguments + wcslen(arguments));
        SkyvaneProcess second;
        ASSERT_TRUE(second.Start(folder + L"\\Skyvane.exe", folder, arguments));
        boxes.WatchProcess(second.Id());
        // Far less than the 34 s an autostart waits before it begins.
        const DWORD start = GetTickCount();
        DWORD code = STILL_ACTIVE;
        while ((code = second.WaitForExit(20)) == STILL_ACTIVE && GetTickCount() - start < 15000)
            PumpMessagesFor(20);
        ASSERT_TRUE(spy.CatchUp(10000)) << "'" << name << "': the window creation events stopped coming";
        EXPECT_EQ(0u, code) << "'" << name << "' must end at once with code 0";
        expected += 1;
        EXPECT_EQ(expected, running.WakeUps()) << "'" << name << "' sends WM_ANOTHER_INSTANCE exactly once";
        EXPECT_EQ(0, spy.CreationsBy(second.Id())) << "'" << name << "' created a window";
    }
    EXPECT_TRUE(boxes.Seen().empty()) << "no message box from a second start";
    EXPECT_FALSE(RegistryValueExists(ProgramKey, L"Path")) << "a second start never gets as far as the settings";
}

TEST(SingleInstance, RealRunningInstanceInShutdownModeResumesWhenStartedAgain)
{
    WindowCreationSpy spy;
    const auto off = StartSwitchedOffFresh(L"resume-on-second");
    ASSERT_NE(nullptr, off->Host);
    SkyvaneProcess& first = off->Program;
    off->Boxes.WatchProcess(0);  // the second start's boxes too
    EXPECT_TRUE(PumpMessagesUntil([&] { return spy.CreationsBy(first.Id()) > 0; }, 10000))
        << "window creations of another process are seen";
    ASSERT_TRUE(first.WaitUntilStarted(20000)) << "running: " << first.Running();
    // Started up and waiting in its loop, where a frame would come next:
    // give it time for a few before looking for one that must not come.
    EXPECT_TRUE(ScreenPixelStays(ScreenCorner(), SwitchedOffMarker, 1000))
        << "nothing is drawn in shutdown mode; got " << std::hex << ScreenPixel(ScreenCorner());

    SkyvaneProcess second;
    ASSERT_TRUE(second.Start(off->Folder + L"\\Skyvane.exe", off->Folder, L""));
    EXPECT_EQ(0u, second.WaitForExit(15000));

    // Woken, the first instance switches the live wallpaper on: frames of
    // the cube scene's background colour reach the screen.
    EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), RGB(210, 210, 210), 15000))
        << "got " << std::hex << ScreenPixel(ScreenCorner());
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(0u, first.ExitThroughMenu(15000));
    EXPECT_TRUE(off->Boxes.Seen().empty());
}

}  // namespace
