// The scene onto a new device in this process: a lost device, a desktop
// switch, a device that comes only on a later attempt.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdlib>
#include <mmsystem.h>

#include "app/mode_changes.h"
#include "app/program_exit.h"
#include "app/frame_loop.h"
#include "app/host_window.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "app/host_window_proc.h"
#include "desktop/snapshot.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "packages/wallpaper_catalog.h"
#include "render/graphics_device.h"
#include "render/scene_drawing.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"
#include "tests/support/desktop_session.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/program_in_process.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/standin_shell.h"
#include "tests/support/live_wallpaper.h"
#include "tests/support/test_paths.h"

namespace {

// The program's device, as another program taking the display leaves it:
// Present finds it lost, and TestCooperativeLevel says so until the display
// is free again.
class LosingDevice : public ForwardingDevice {
public:
    LosingDevice(IDirect3DDevice9* real, bool* gone) : ForwardingDevice(real), gone_(gone) {}
    ~LosingDevice() override { *gone_ = true; }
    HRESULT STDMETHODCALLTYPE Present(const RECT*, const RECT*, HWND, const RGNDATA*) override
    {
        ++presents;
        return D3DERR_DEVICELOST;
    }
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override
    {
        ++tests;
        return displayFree ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST;
    }
    int presents = 0;
    int tests = 0;
    bool displayFree = false;

private:
    bool* gone_;
};

TEST_F(LiveWallpaper, LostDeviceIsAskedOnceASecondAndReplacedWhenTheDisplayIsFree)
{
    Frames(120);  // past the start's fade
    bool gone = false;
    LosingDevice* lost = new LosingDevice(g_app.graphics.Device, &gone);
    g_app.graphics.Device = lost;

    const DWORD start = GetTickCount();
    RunFrame();
    EXPECT_TRUE(g_app.graphics.DeviceLost) << "Present reported it";
    EXPECT_EQ(1, lost->presents);
    while (GetTickCount() - start < 2500) {
        PumpMessagesFor(5);
        RunFrame();
    }
    const DWORD seconds = (GetTickCount() - start) / 1000;
    EXPECT_GE(lost->tests, 1) << "asked at once";
    EXPECT_LE(static_cast<DWORD>(lost->tests), seconds + 1) << "and at most once a second after that";
    EXPECT_EQ(1, lost->presents) << "a lost device draws nothing";
    EXPECT_EQ(lost, g_app.graphics.Device) << "no new device while the display is taken";

    lost->displayFree = true;
    const bool replaced = WaitFor(
        [&] {
            PumpMessagesFor(5);
            const FrameFindings found = RunFrame();
            if (found.EventCount != 0) {
                EXPECT_EQ(lost, g_app.graphics.Device) << "the frame itself makes no new device";
                ActOnFrameFindings(found);
            }
            return gone;
        },
        5000);
    ASSERT_TRUE(replaced) << "a new device once the display is free";
    ASSERT_NE(nullptr, g_app.graphics.Device);
    EXPECT_FALSE(g_app.graphics.DeviceLost);
    Frames(1);
    // Read from a picture drawn and not yet presented: a present leaves
    // the back buffer's contents undefined.
    ComposeCurrentPicture();
    const DWORD corner = Frame(g_app.graphics.Device).Corner();
    EXPECT_EQ(0x283C50u, corner) << "frames of the same wallpaper (its background 40, 60, 80) again";
}

// The hook returns at once and the reload follows on the host window's
// timer, once the new desktop has had its moment.
TEST_F(LiveWallpaper, DesktopSwitchReloadsLaterWithoutHoldingTheThread)
{
    // A new device reads the display's size again.
    g_app.graphics.DisplayWidth = 1;
    const DWORD before = timeGetTime();
    DesktopSwitchHook(nullptr, EVENT_SYSTEM_DESKTOPSWITCH, nullptr, 0, 0, 0, 0);
    EXPECT_LT(timeGetTime() - before, 500u) << "the hook does not wait";
    EXPECT_EQ(1u, g_app.graphics.DisplayWidth) << "nothing is reloaded yet";
    ASSERT_TRUE(WaitFor([&] {
        PumpMessagesFor(10);
        return g_app.graphics.DisplayWidth != 1;
    }, 10000)) << "the timer brings the reload";
    EXPECT_GE(timeGetTime() - before, 1600u) << "after the new desktop's moment";
    EXPECT_NE(nullptr, g_app.graphics.Device);
    EXPECT_EQ(ProgramMode::Running, g_app.mode.Mode);
}

// A device that cannot be made yet is tried again on the host window's
// timer: the handler returns, the reload's mode holds until the device
// comes, and what comes meanwhile is refused.
TEST_F(LiveWallpaper, AReloadWhoseDeviceComesLaterRetriesOnTheTimer)
{
    MessageBoxWatcher boxes(GetCurrentProcessId());
    {
        // The first attempt's hardware and software devices are refused.
        const DeviceFault fault(L"2");
        SendMessageW(g_app.shell.HostWindow, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 720));
        EXPECT_EQ(L"0", fault.Remaining());
    }
    EXPECT_EQ(1, g_app.switching.ReloadAttemptsMade) << "one attempt in the handler, the next left to the timer";
    EXPECT_EQ(ProgramMode::Reloading, g_app.mode.Mode);
    EXPECT_EQ(nullptr, g_app.graphics.Device);
    Command(IDM_SHUTDOWN);
    EXPECT_EQ(ProgramMode::Reloading, g_app.mode.Mode) << "no switch-off in the middle of a reload";
    ASSERT_TRUE(WaitFor([&] {
        PumpMessagesFor(10);
        return g_app.mode.Mode == ProgramMode::Running;
    }, 10000)) << "the timer's attempt makes the device";
    EXPECT_NE(nullptr, g_app.graphics.Device);
    EXPECT_NE(nullptr, g_app.scene.Mesh);
    EXPECT_EQ(0, g_app.switching.ReloadAttemptsMade);
    EXPECT_EQ(1u, boxes.Seen().size()) << "the notice of the refused hardware device";
}

TEST_F(LiveWallpaper, SecondDesktopSwitchDuringAReloadStartsNoOtherReload)
{
    // A new device reads the display's size again.
    g_app.graphics.DisplayWidth = 1;
    g_app.mode.Mode = ProgramMode::Reloading;
    ChangeMode(DesktopSwitchSettled());
    EXPECT_EQ(1u, g_app.graphics.DisplayWidth) << "no second reload";
    g_app.mode.Mode = ProgramMode::Running;
    ChangeMode(DesktopSwitchSettled());
    EXPECT_NE(nullptr, g_app.graphics.Device);
    EXPECT_NE(1u, g_app.graphics.DisplayWidth) << "reloaded";
    EXPECT_EQ(ProgramMode::Running, g_app.mode.Mode);
}

}  // namespace
