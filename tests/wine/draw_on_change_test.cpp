// Only a picture that changed is drawn: the real frame loop on the running
// wallpaper in this process, its clock driven by the test, its presents
// counted on the program's device, and the rest conditions answered through
// the program's own sources.
#include <windows.h>
#include <gtest/gtest.h>

#include <mmsystem.h>
#include <wtsapi32.h>

#include <functional>

#include "app/cover_check.h"
#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/rest_sources.h"
#include "app/screen_watch.h"
#include "app/skyvane_state.h"
#include "render/camera_tour.h"
#include "render/fps_overlay.h"
#include "input/mouse.h"
#include "resources/program_messages.h"
#include "resources/resource_ids.h"
#include "tests/support/counting_device.h"
#include "tests/support/desktop_session.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/live_wallpaper.h"
#include "tests/support/process_harness.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/standin_shell.h"

namespace {

DWORD g_now = 0;

DWORD TestClock()
{
    return g_now;
}

// The rest conditions as the test sets them.
RestFacts g_facts = {};
bool TestOnBattery() { return g_facts.OnBattery; }
bool TestEnergySaverOn() { return g_facts.EnergySaverOn; }
bool TestFullScreenApp() { return g_facts.FullScreenApp; }
bool TestRemoteSession() { return g_facts.RemoteSession; }
const RestSources TestSources = {TestOnBattery, TestEnergySaverOn, TestFullScreenApp, TestRemoteSession};

void DispatchWaitingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The message loop as the program runs it, on the test's clock: what woke
// it, the messages, then a frame when one is due; a wait passes at once.
struct DrivenLoop {
    int Frames = 0;

    // Runs every frame due up to `end` on the test's clock, and stops there
    // (or once `stop` holds after a frame, or when the wallpaper is off).
    void RunUntil(DWORD end, const std::function<bool()>& stop = nullptr)
    {
        for (;;) {
            WaitForMessages(0);
            DispatchWaitingMessages();
            if (!DrawsFrames(g_app.mode))
                return;
            const DWORD wait = TimeToNextFrame();
            if (wait == 0) {
                ActOnFrameFindings(RunFrame());
                ++Frames;
                if (stop && stop())
                    return;
                continue;
            }
            const LONG left = static_cast<LONG>(end - g_now);
            if (left < 0 || wait > static_cast<DWORD>(left)) {
                g_now = end;
                return;
            }
            g_now += wait;
        }
    }
    void RunFor(DWORD ms) { RunUntil(g_now + ms); }
};

// Whether the screen comes to show the caption (the default colour, teal,
// in the caption's place) or comes to show none of it.
bool CaptionOnScreen(bool shown)
{
    const RECT area = g_app.captions.Area;
    return WaitFor(
        [&] {
            HDC screen = GetDC(nullptr);
            const std::vector<DWORD> pixels = ReadPixels(screen, area);
            ReleaseDC(nullptr, screen);
            int teal = 0;
            for (DWORD c : pixels)
                teal += Red(c) < 60 && Green(c) > 90 && Blue(c) > 90 ? 1 : 0;
            return shown ? teal > 20 : teal == 0;
        },
        3000, 20);
}

HICON TrayIcon()
{
    return g_app.tray.TrayIconData.hIcon;
}

// The running wallpaper of one cube, past its start, standing still: the
// cursor rests away from the screen's edges, where it would turn the camera.
class StillWallpaper : public OneWallpaper {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MoveCursorTo({GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}, 5000));
        OneWallpaper::SetUp();
        if (HasFatalFailure())
            return;
        g_facts = {};
        SetRestSources(&TestSources);
        g_now = timeGetTime();
        SetFrameClockSource(TestClock);
        // The system mouse as the program has it: its event wakes the loop
        // when the mouse moves, and nothing else needs to.
        ASSERT_TRUE(InitMouse(g_app.input, g_app.shell.Instance));
        ASSERT_NE(nullptr, g_app.input.MouseEvent);
        device_ = new FrameCountingDevice(g_app.graphics.Device);
        device_->AddRef();  // the test's, to count on after the program lets go
        g_app.graphics.Device = device_;
        // The old wallpaper's fade, then the picture stands.
        DrivenLoop loop;
        DWORD stillSince = g_now;
        int presents = device_->presents;
        while (g_now - stillSince < 2000) {
            loop.RunFor(100);
            if (device_->presents != presents) {
                presents = device_->presents;
                stillSince = g_now;
            }
            ASSERT_LT(loop.Frames, 2000) << "the picture never stood still";
        }
        ASSERT_FALSE(g_app.fade.FadeActive);
    }
    void TearDown() override
    {
        ReleaseMouse(g_app.input);
        SetFrameClockSource(nullptr);
        SetRestSources(nullptr);
        OneWallpaper::TearDown();
        if (device_ != nullptr)
            device_->Release();
    }
    HWND Host() const { return g_app.shell.HostWindow; }

    FrameCountingDevice* device_ = nullptr;
};

TEST_F(StillWallpaper, NothingIsDrawnWhileNothingChangesAndTheLoopWakesRarely)
{
    const int presents = device_->presents;
    DrivenLoop loop;
    loop.RunFor(10000);
    EXPECT_EQ(presents, device_->presents) << "no frame in ten still seconds";
    EXPECT_GE(loop.Frames, 9) << "the cover check keeps its time: about once a second";
    EXPECT_LE(loop.Frames, 11) << "and the loop wakes for nothing else";
    EXPECT_EQ(ProgramIcon(IDI_RUNNING), TrayIcon());
}

// Without DirectInput's event nothing wakes the loop when the mouse moves:
// it looks at the cursor itself, ten times a second, and draws nothing
// while the cursor rests.
TEST_F(StillWallpaper, WithoutTheMouseEventTheCursorIsLookedAtTenTimesASecond)
{
    struct EventPutBack {
        HANDLE Event = g_app.input.MouseEvent;
        ~EventPutBack() { g_app.input.MouseEvent = Event; }
    } putBack;
    g_app.input.MouseEvent = nullptr;
    const int presents = device_->presents;
    DrivenLoop loop;
    loop.RunFor(2000);
    EXPECT_GE(loop.Frames, 19) << "a frame, and a look at the cursor, every 100 ms";
    EXPECT_LE(loop.Frames, 22);
    EXPECT_EQ(presents, device_->presents) << "the cursor rests: nothing is drawn";
}

TEST_F(StillWallpaper, WhereTheSystemAsksTheSamePictureIsPresentedAgain)
{
    DrivenLoop loop;
    int presents = device_->presents;
    // The wallpaper window of the newer layers, asked to paint.
    SendMessageW(Host(), WM_WALLPAPER_REPAINT, 0, 0);
    loop.RunFor(500);
    EXPECT_EQ(presents + 1, device_->presents) << "presented again, once";

    // The classic layer: a window over the desktop goes away, and the
    // desktop window paints its rectangle over the scene. Wine sends no such
    // event; the hook is called as the system calls it.
    ASSERT_EQ(LayerKind::Classic, g_app.desktop.Layer);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SkyvaneRepaintProbe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"probe", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    HWND child = CreateWindowExW(0, windowClass.lpszClassName, L"part", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window,
                                 nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, child);
    const struct {
        const char* Name;
        DWORD Event;
        HWND Window;
        LONG Object;
        int Presents;
    } events[] = {
        {"a window hidden or closed", EVENT_OBJECT_HIDE, window, OBJID_WINDOW, 1},
        {"a window minimised", EVENT_SYSTEM_MINIMIZESTART, window, OBJID_WINDOW, 1},
        {"a window dragged elsewhere", EVENT_SYSTEM_MOVESIZEEND, window, OBJID_WINDOW, 1},
        {"a part inside a window", EVENT_OBJECT_HIDE, child, OBJID_WINDOW, 0},
        {"the caret of a window", EVENT_OBJECT_HIDE, window, OBJID_CARET, 0},
    };
    for (const auto& e : events) {
        loop.RunFor(500);
        presents = device_->presents;
        WindowGoneHook(nullptr, e.Event, e.Window, e.Object, CHILDID_SELF, 0, 0);
        loop.RunFor(500);
        EXPECT_EQ(presents + e.Presents, device_->presents) << e.Name;
    }
    DestroyWindow(window);
}

TEST_F(StillWallpaper, IdleSwitchOffComesOnTimeWhileNothingIsDrawn)
{
    ASSERT_TRUE(g_app.settings.ShutSlowDown);
    const int presents = device_->presents;
    const DWORD start = g_now;
    DrivenLoop loop;
    loop.RunUntil(start + 190000, [] { return SwitchedOff(g_app.mode); });
    ASSERT_TRUE(SwitchedOff(g_app.mode)) << "switched off within 190 s";
    // The idle time counts from the first check that saw the cursor where it rests.
    const DWORD idle = g_now - g_app.frame.LastCursorMoveTime;
    EXPECT_GT(idle, 180000u);
    EXPECT_LE(idle, 181100u) << "at the first cover check past three minutes";
    EXPECT_EQ(presents, device_->presents) << "nothing presented meanwhile";
    EXPECT_LE(loop.Frames, 200) << "about one wake a second";
    EXPECT_EQ(ProgramIcon(IDI_SHUTDOWN), TrayIcon());
}

TEST_F(StillWallpaper, TourMoveComesOnItsDeadlineAndItsCaptionShowsAndGoes)
{
    AppSettings& settings = g_app.settings;
    CameraTour& tour = g_app.tour;
    settings.ChangeCamPos = true;
    settings.ChangeCamInterval = 1.0f;
    ASSERT_TRUE(settings.UseCaptions);
    tour.MoveDuration = 2000;
    tour.CaptionDuration = 3000;
    g_app.descriptor.Captions[static_cast<int>(tour.TourStopIndex) + 1] = L"The next stop";
    RestartTourTimer(tour, g_now);
    const DWORD due = tour.TourReferenceTime + 60001;

    DrivenLoop loop;
    int presents = device_->presents;
    loop.RunUntil(due - 1);
    EXPECT_EQ(presents, device_->presents) << "still until the move is due";
    EXPECT_LE(loop.Frames, 62);
    loop.RunUntil(due);
    ASSERT_TRUE(tour.TourMoving) << "the move began on its deadline";
    EXPECT_EQ(presents + 1, device_->presents);
    EXPECT_EQ(due, device_->lastPresentAt);

    // Every frame of the move is drawn, up to the arrival and its caption.
    presents = device_->presents;
    loop.Frames = 0;
    loop.RunUntil(due + 1900);
    EXPECT_EQ(loop.Frames, device_->presents - presents) << "every frame of the move drawn";
    loop.RunUntil(due + 2200);
    ASSERT_FALSE(tour.TourMoving);
    ASSERT_TRUE(tour.CaptionVisible);
    const DWORD shownAt = tour.CaptionShownAt;
    EXPECT_TRUE(CaptionOnScreen(true)) << "the caption is on the screen";

    // The caption stands: nothing is drawn until its time is over.
    loop.RunUntil(shownAt + 300);
    presents = device_->presents;
    loop.RunUntil(shownAt + 3000);
    EXPECT_EQ(presents, device_->presents) << "a standing caption is not drawn again";
    loop.RunUntil(shownAt + 3500);
    EXPECT_FALSE(tour.CaptionVisible);
    EXPECT_GE(device_->presents, presents + 1) << "the frame without it";
    EXPECT_LE(device_->presents, presents + 2);
    EXPECT_TRUE(CaptionOnScreen(false)) << "the caption is gone from the screen";
    presents = device_->presents;
    loop.RunUntil(shownAt + 5000);
    EXPECT_EQ(presents, device_->presents) << "still again";
}

TEST_F(StillWallpaper, TheFrameRateOverlayDrawsEveryFrame)
{
    g_app.settings.ShowFPS = true;
    ASSERT_TRUE(MakeFpsFont(g_app.graphics, g_app.frameRate));
    PostMessageW(Host(), WM_NULL, 0, 0);  // what the options dialog's tick comes with
    DrivenLoop loop;
    const int presents = device_->presents;
    loop.RunFor(1000);
    EXPECT_GE(loop.Frames, 45);
    EXPECT_EQ(loop.Frames, device_->presents - presents);
}

TEST_F(StillWallpaper, TheCursorAtAnEdgeTurnsTheCameraAndIsDrawn)
{
    DrivenLoop loop;
    const int presents = device_->presents;
    ASSERT_TRUE(g_app.settings.BorderRotate);
    ASSERT_TRUE(MoveCursorTo({0, GetSystemMetrics(SM_CYSCREEN) / 2}, 5000));
    loop.RunFor(1000);
    EXPECT_GE(device_->presents - presents, loop.Frames - 2) << "a turning camera is drawn every frame";
    ASSERT_TRUE(MoveCursorTo({GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}, 5000));
    loop.RunFor(3000);  // the turn slows down to a stop
    const int stopped = device_->presents;
    loop.RunFor(3000);
    EXPECT_EQ(stopped, device_->presents) << "still once the turn has stopped";
}

// One rest condition: how the test sets it and how the program hears of it
// (nothing for the notification state, which the cover check asks).
struct RestCase {
    const char* Name;
    bool RestFacts::*Fact;
    bool AppSettings::*Setting;  // null: no setting, it always rests
    bool SettingOn;
    std::function<void(HWND)> Notice;
    bool Rests;
};

void PowerStatusNotice(HWND host)
{
    SendMessageW(host, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0);
}

void EnergySaverNotice(HWND host)
{
    POWERBROADCAST_SETTING setting = {};
    setting.PowerSetting = PowerSavingStatusSetting;
    setting.DataLength = 1;
    setting.Data[0] = g_facts.EnergySaverOn ? 1 : 0;
    SendMessageW(host, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&setting));
}

void SessionNotice(HWND host)
{
    SendMessageW(host, WM_WTSSESSION_CHANGE, g_facts.RemoteSession ? WTS_REMOTE_CONNECT : WTS_REMOTE_DISCONNECT, 0);
}

TEST_F(StillWallpaper, EachRestConditionRestsAndEndsAsItsSettingSays)
{
    const RestCase cases[] = {
        {"on battery, PauseOnBattery 1", &RestFacts::OnBattery, &AppSettings::PauseOnBattery, true, PowerStatusNotice,
         true},
        {"on battery, PauseOnBattery 0", &RestFacts::OnBattery, &AppSettings::PauseOnBattery, false, PowerStatusNotice,
         false},
        {"energy saver, PauseOnEnergySaver 1", &RestFacts::EnergySaverOn, &AppSettings::PauseOnEnergySaver, true,
         EnergySaverNotice, true},
        {"energy saver, PauseOnEnergySaver 0", &RestFacts::EnergySaverOn, &AppSettings::PauseOnEnergySaver, false,
         EnergySaverNotice, false},
        {"a full-screen application", &RestFacts::FullScreenApp, nullptr, false, nullptr, true},
        {"remote session, PauseInRemoteSession 1", &RestFacts::RemoteSession, &AppSettings::PauseInRemoteSession, true,
         SessionNotice, true},
        {"remote session, PauseInRemoteSession 0", &RestFacts::RemoteSession, &AppSettings::PauseInRemoteSession,
         false, SessionNotice, false},
    };
    // A camera on a tour without stops: every frame is drawn while it runs.
    g_app.settings.ChangeCamPos = true;
    g_app.settings.ChangeCamInterval = 0.0f;
    DrivenLoop loop;
    loop.RunFor(200);
    ASSERT_TRUE(g_app.tour.TourMoving);
    for (const RestCase& c : cases) {
        if (c.Setting != nullptr)
            g_app.settings.*c.Setting = c.SettingOn;
        // The condition begins; polled, it is seen at the next cover check.
        g_facts.*c.Fact = true;
        if (c.Notice)
            c.Notice(Host());
        else
            loop.RunFor(1100);
        int presents = device_->presents;
        loop.Frames = 0;
        loop.RunFor(3000);
        if (c.Rests) {
            EXPECT_EQ(presents, device_->presents) << c.Name << ": no frame drawn";
            EXPECT_LE(loop.Frames, 4) << c.Name << ": a wake a second";
            EXPECT_EQ(ProgramIcon(IDI_COVERED), TrayIcon()) << c.Name << ": the covered look";
        } else {
            EXPECT_EQ(loop.Frames, device_->presents - presents) << c.Name << ": frames go on";
            EXPECT_EQ(ProgramIcon(IDI_RUNNING), TrayIcon()) << c.Name;
        }
        EXPECT_FALSE(SwitchedOff(g_app.mode)) << c.Name << ": resting is not switched off";
        EXPECT_EQ(device_, g_app.graphics.Device) << c.Name << ": the device is kept";
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SnapshotPath().c_str())) << c.Name << ": no snapshot";

        // It ends: frames come back at once (polled: at the next check).
        g_facts.*c.Fact = false;
        if (c.Notice)
            c.Notice(Host());
        presents = device_->presents;
        loop.RunFor(c.Notice ? 30 : 1100);
        EXPECT_GT(device_->presents, presents) << c.Name << ": drawn again";
        EXPECT_EQ(ProgramIcon(IDI_RUNNING), TrayIcon()) << c.Name;
        loop.RunFor(200);
    }
}

TEST_F(StillWallpaper, ARestAsLongAsTheCoverSwitchOffTimeSwitchesOff)
{
    g_app.settings.ShutSlowDown = false;  // the idle cursor would switch off at the same time
    g_app.settings.PauseOnBattery = true;
    g_facts.OnBattery = true;
    PowerStatusNotice(Host());
    const DWORD start = g_now;
    DrivenLoop loop;
    loop.RunUntil(start + 175000);
    EXPECT_FALSE(SwitchedOff(g_app.mode)) << "still resting after 175 s";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SnapshotPath().c_str()));
    loop.RunUntil(start + 190000, [] { return SwitchedOff(g_app.mode); });
    ASSERT_TRUE(SwitchedOff(g_app.mode)) << "switched off as a long cover switches off";
    EXPECT_GE(g_now - start, 180000u);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SnapshotPath().c_str())) << "the snapshot now";
    EXPECT_EQ(nullptr, g_app.graphics.Device) << "and the device released";
}

}  // namespace
