// The desktop mouse pass of a live wallpaper run in this process: the real
// DirectInput mouse, fed through the system's input queue, and the stand-in
// shell in its own process, whose keyed background lets clicks through to the
// root desktop window as the Windows desktop does.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/program_exit.h"
#include "app/host_window.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "input/mouse.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "render/graphics_device.h"
#include "render/scene_drawing.h"
#include "settings/settings_store.h"
#include "tests/support/program_in_process.h"
#include "tests/support/desktop_session.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

// The colour key the keyed shell layer must carry. LayerKeyed checks it, and so does the key
// logged with the program's release.
const COLORREF ShellKey = RGB(0x22, 0x22, 0x22);
// The keyed layer's alpha. Together with both flags in KeyedLayer, it is the state the layer must
// return to after each veil.
const BYTE IconOpacity = 220;
const DWORD KeyedLayer = LWA_COLORKEY | LWA_ALPHA;
// Set as the desktop colour both in SetUp and again in TearDown.
const COLORREF UserColour = RGB(30, 90, 150);

// Hands every call on to the real device and counts them, so that a test
// sees what reaches the device once the program has let go of it.
class CountingMouse : public IDirectInputDevice8W {
public:
    // Borrows the program's pointer without adding a reference, so the program's Release through
    // this wrapper gives back the program's own reference.
    explicit CountingMouse(IDirectInputDevice8W* real) : real_(real) {}
    IDirectInputDevice8W* Real() const { return real_; }
    int StateReads() const { return stateReads_; }
    int Unacquires() const { return unacquires_; }
    int Releases() const { return releases_; }
    bool Gone() const { return gone_; }
    int CallsAfterRelease() const { return late_; }

    STDMETHOD_(HRESULT, QueryInterface)(REFIID iid, void** object) override
    {
        return Late() ? E_FAIL : real_->QueryInterface(iid, object);
    }
    STDMETHOD_(ULONG, AddRef)() override { return Late() ? 0 : real_->AddRef(); }
    // Once the real count reaches zero the device is marked gone, and every later call is refused
    // instead of reaching a released object.
    STDMETHOD_(ULONG, Release)() override
    {
        if (Late())
            return 0;
        ++releases_;
        const ULONG left = real_->Release();
        gone_ = left == 0;
        return left;
    }
    STDMETHOD(Unacquire)() override
    {
        if (Late())
            return E_FAIL;
        ++unacquires_;
        return real_->Unacquire();
    }
    STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override
    {
        if (Late())
            return E_FAIL;
        ++stateReads_;
        return real_->GetDeviceState(size, data);
    }
// Each forwarded method returns E_FAIL once the real device is gone. Otherwise it passes its
// arguments on unchanged and returns the real result.
#define SKYVANE_FORWARD(name, params, args) \
    STDMETHOD(name) params override { return Late() ? E_FAIL : real_->name args; }
    SKYVANE_FORWARD(GetCapabilities, (LPDIDEVCAPS caps), (caps))
    SKYVANE_FORWARD(EnumObjects, (LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID ref, DWORD flags),
                    (callback, ref, flags))
    SKYVANE_FORWARD(GetProperty, (REFGUID property, LPDIPROPHEADER header), (property, header))
    SKYVANE_FORWARD(SetProperty, (REFGUID property, LPCDIPROPHEADER header), (property, header))
    SKYVANE_FORWARD(Acquire, (), ())
    SKYVANE_FORWARD(GetDeviceData, (DWORD size, LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags),
                    (size, data, count, flags))
    SKYVANE_FORWARD(SetDataFormat, (LPCDIDATAFORMAT format), (format))
    SKYVANE_FORWARD(SetEventNotification, (HANDLE event), (event))
    SKYVANE_FORWARD(SetCooperativeLevel, (HWND window, DWORD flags), (window, flags))
    SKYVANE_FORWARD(GetObjectInfo, (LPDIDEVICEOBJECTINSTANCEW info, DWORD object, DWORD how), (info, object, how))
    SKYVANE_FORWARD(GetDeviceInfo, (LPDIDEVICEINSTANCEW info), (info))
    SKYVANE_FORWARD(RunControlPanel, (HWND owner, DWORD flags), (owner, flags))
    SKYVANE_FORWARD(Initialize, (HINSTANCE instance, DWORD version, REFGUID guid), (instance, version, guid))
    SKYVANE_FORWARD(CreateEffect, (REFGUID guid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT* created, LPUNKNOWN outer),
                    (guid, effect, created, outer))
    SKYVANE_FORWARD(EnumEffects, (LPDIENUMEFFECTSCALLBACKW callback, LPVOID ref, DWORD type), (callback, ref, type))
    SKYVANE_FORWARD(GetEffectInfo, (LPDIEFFECTINFOW info, REFGUID guid), (info, guid))
    SKYVANE_FORWARD(GetForceFeedbackState, (LPDWORD state), (state))
    SKYVANE_FORWARD(SendForceFeedbackCommand, (DWORD flags), (flags))
    SKYVANE_FORWARD(EnumCreatedEffectObjects, (LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID ref, DWORD flags),
                    (callback, ref, flags))
    SKYVANE_FORWARD(Escape, (LPDIEFFESCAPE escape), (escape))
    SKYVANE_FORWARD(Poll, (), ())
    SKYVANE_FORWARD(SendDeviceData, (DWORD size, LPCDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags),
                    (size, data, count, flags))
    SKYVANE_FORWARD(EnumEffectsInFile, (LPCWSTR file, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID ref, DWORD flags),
                    (file, callback, ref, flags))
    SKYVANE_FORWARD(WriteEffectToFile, (LPCWSTR file, DWORD count, LPDIFILEEFFECT effects, DWORD flags),
                    (file, count, effects, flags))
    SKYVANE_FORWARD(BuildActionMap, (LPDIACTIONFORMATW format, LPCWSTR user, DWORD flags), (format, user, flags))
    SKYVANE_FORWARD(SetActionMap, (LPDIACTIONFORMATW format, LPCWSTR user, DWORD flags), (format, user, flags))
    SKYVANE_FORWARD(GetImageInfo, (LPDIDEVICEIMAGEINFOHEADERW header), (header))
#undef SKYVANE_FORWARD

private:
    // Every wrapped call checks this first, so a call made after the release is counted in late_
    // and never touches the real device.
    bool Late()
    {
        if (gone_)
            ++late_;
        return gone_;
    }

    IDirectInputDevice8W* real_;
    int stateReads_ = 0;
    int unacquires_ = 0;
    int releases_ = 0;
    bool gone_ = false;
    int late_ = 0;
};

// A DirectInput mouse of the test's own, to know when DirectInput has taken
// in what was sent through the input queue.
class ProbeMouse {
public:
    // If either creation fails, mouse_ stays null and Ready reports false, which SetUp asserts.
    // The nonexclusive background level lets the probe read alongside the program's own device
    // without any focus.
    ProbeMouse()
    {
        if (FAILED(DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                      reinterpret_cast<void**>(&input_), nullptr)) ||
            FAILED(input_->CreateDevice(GUID_SysMouse, &mouse_, nullptr)))
            return;
        mouse_->SetDataFormat(&c_dfDIMouse);
        mouse_->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
        mouse_->Acquire();
    }
    ~ProbeMouse()
    {
        if (mouse_ != nullptr) {
            mouse_->Unacquire();
            mouse_->Release();
        }
        if (input_ != nullptr)
            input_->Release();
    }
    bool Ready() const { return mouse_ != nullptr; }
    bool WaitForButton(int button, bool down, DWORD timeoutMs)
    {
        // A button counts as down when the high bit, 0x80, of its byte in rgbButtons is set. Read
        // must also succeed on that poll.
        return WaitFor([&] { return Read() && ((state_.rgbButtons[button] & 0x80) != 0) == down; }, timeoutMs);
    }
    bool WaitForWheel(LONG turn, DWORD timeoutMs)
    {
        // Mouse axes report motion since the previous read, so the wheel delta is summed across
        // polls. A 240 turn seen as 120 and then 120 still matches.
        LONG seen = 0;
        return WaitFor([&] { return Read() && (seen += state_.lZ) == turn; }, timeoutMs);
    }

private:
    bool Read() { return mouse_ != nullptr && SUCCEEDED(mouse_->GetDeviceState(sizeof(state_), &state_)); }

    IDirectInput8W* input_ = nullptr;
    IDirectInputDevice8W* mouse_ = nullptr;
    DIMOUSESTATE state_ = {};
};

// A plain top-level window of another program, above the desktop.
class OtherWindow {
public:
    // The class is registered on each construction and unregistered by the destructor, so only one
    // OtherWindow may exist at a time.
    explicit OtherWindow(const RECT& rect)
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = L"MousePassOtherWindow";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"Other", WS_POPUP | WS_VISIBLE,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
        UpdateWindow(window_);
    }
    ~OtherWindow()
    {
        DestroyWindow(window_);
        UnregisterClassW(L"MousePassOtherWindow", GetModuleHandleW(nullptr));
    }
    HWND Window() const { return window_; }
    // Takes the window rectangle in screen coordinates, which is also what WindowFromPoint and the
    // cursor use.
    POINT Centre() const
    {
        RECT rect;
        GetWindowRect(window_, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

private:
    HWND window_ = nullptr;
};

// A live wallpaper over the stand-in shell in this process: settings from an
// empty registry, host window, tray, device, scene, the DirectInput mouse and
// the desktop layer. The test plays the user with mouse_event and renders
// each frame itself with the frame time it chooses.
class MousePassOverShell : public ::testing::Test {
protected:
    // The classic layer unless a fixture below says otherwise.
    virtual ShellTreeKind Tree() const { return ShellTreeKind::Classic; }
    virtual const wchar_t* LayerSetting() const { return L"auto"; }
    // The window under the cursor where the desktop is empty: the root
    // window through the keyed "Progman" in the classic layer.
    virtual HWND EmptyDesktopWindow() const { return GetDesktopWindow(); }

    void SetUp() override
    {
        ClearSkyvaneRegistry();
        ASSERT_TRUE(shell_.Start({0, 2}, KeyedBackground::LetsClicksThrough, Tree()));
        SetRegistryText(OptionsKey, L"DesktopLayer", LayerSetting());
        SetDesktopColour(UserColour);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        MakeCubeInstall(L"mouse-pass");

        BringUpProgramInProcess();
        // An ASSERT failing inside the bring-up helper returns only from that helper, so SetUp has
        // to check for a fatal failure and stop itself.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(shell_.ProgMan(), g_app.desktop.ProgManWindow);
        ASSERT_TRUE(InitMouse(g_app.input, g_app.shell.Instance));
        EnterDesktopLayer();
        ASSERT_TRUE(probe_.Ready());

        const LONG width = GetSystemMetrics(SM_CXSCREEN);
        const LONG height = GetSystemMetrics(SM_CYSCREEN);
        // Away from the middle of the screen, where the eyes would look
        // straight ahead, and from the items at the left.
        background_ = {width * 3 / 4, height * 2 / 3};
        // -1 means no icon lies under this point.
        ASSERT_EQ(-1, shell_.ItemAt(background_));
        // Waits up to 3 s for hit testing at this point to reach the window each layer expects
        // there, before any frames are drawn.
        ASSERT_TRUE(WaitFor([&] { return WindowFromPoint(background_) == EmptyDesktopWindow(); }, 3000))
            << "the empty desktop is not where the layer has it\n"
            << LogText();
        Frames(3);
    }

    void TearDown() override
    {
        // Lets go of every button a test left down, so a failing test cannot leave the next one
        // with a button held.
        for (DWORD up : held_)
            mouse_event(up, 0, 0, 0, 0);
        held_.clear();
        // CleanExit runs only if bring-up got as far as creating the host window.
        if (g_app.shell.HostWindow != nullptr)
            CleanExit();
        shell_.Stop();
        SetDesktopColour(UserColour);
        ClearSkyvaneRegistry();
    }

    // One frame of the program, `frameTime` ms after the last one. The pause
    // before it is the shortest one a frame leaves: DirectInput takes in the
    // pass's own release and press in the meantime, as between real frames.
    void Frame(DWORD frameTime = 20)
    {
        PumpMessagesFor(20);
        // The cursor position is read here, so each frame sees wherever PutCursor last put the
        // cursor.
        GetCursorPos(&g_app.frame.CursorPos);
        g_app.frame.FrameTime = frameTime;
        DrawFrame();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // A button the user presses (down) or lets go (up), sent through the
    // input queue; returns once DirectInput has it.
    void Button(DWORD flag)
    {
        struct Kind {
            DWORD Down, Up;
            int Index;
        };
        // Maps each down or up flag to its byte index in DIMOUSESTATE.rgbButtons.
        static const Kind kinds[] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0},
                                     {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 1},
                                     {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 2}};
        for (const Kind& kind : kinds) {
            // A flag outside the table sends nothing and waits for nothing.
            if (flag != kind.Down && flag != kind.Up)
                continue;
            const bool down = flag == kind.Down;
            mouse_event(flag, 0, 0, 0, 0);
            // held_ records the matching up flag for each press, so TearDown can send it if the
            // test stops first.
            if (down)
                held_.push_back(kind.Up);
            else
                held_.erase(std::remove(held_.begin(), held_.end(), kind.Up), held_.end());
            ASSERT_TRUE(probe_.WaitForButton(kind.Index, down, 3000)) << "DirectInput missed button " << kind.Index;
        }
        // The probe and the program's device are fed one after the other. The
        // program's device cannot be looked at without taking its wheel
        // motion, so it gets a moment to catch up.
        Sleep(30);
    }
    void Wheel(LONG turn)
    {
        // mouse_event takes the wheel delta as a DWORD. A negative turn keeps its bit pattern
        // through the cast, so -120 is sent as one step away from the user.
        mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(turn), 0);
        ASSERT_TRUE(probe_.WaitForWheel(turn, 3000)) << "DirectInput missed the wheel";
        Sleep(30);
    }
    void PutCursor(POINT at)
    {
        ASSERT_TRUE(MoveCursorTo(at, 3000)) << "the cursor does not stay at " << at.x << "," << at.y;
    }

    // Returns only lines from index `after` on, so a test sees what happened since it took the log
    // size. A null event matches every event.
    std::vector<StandInLogLine> Lines(const char* window, const char* event, size_t after) const
    {
        std::vector<StandInLogLine> found;
        const std::vector<StandInLogLine> lines = shell_.Log();
        for (size_t i = after; i < lines.size(); ++i) {
            if (lines[i].Window == window && (event == nullptr || lines[i].Event == event))
                found.push_back(lines[i]);
        }
        return found;
    }
    std::string LogText() const
    {
        std::string text = "stand-in log:\n";
        for (const StandInLogLine& line : shell_.Log())
            text += "  " + line.Text + "\n";
        return text;
    }
    std::string LayerText() const
    {
        const LayeredState layer = shell_.LayeredAttributes();
        char text[96];
        snprintf(text, sizeof(text), "layered %d key %06lx alpha %u flags %lu", layer.Layered,
                 static_cast<unsigned long>(layer.Key), layer.Alpha, static_cast<unsigned long>(layer.Flags));
        return text;
    }
    bool LayerKeyed() const
    {
        const LayeredState layer = shell_.LayeredAttributes();
        // All four parts must match: layered, the shell key, opacity 220, and colour key plus
        // alpha.
        return layer.Layered && layer.Key == ShellKey && layer.Alpha == IconOpacity && layer.Flags == KeyedLayer;
    }
    bool Veiled(BYTE alpha) const
    {
        const LayeredState layer = shell_.LayeredAttributes();
        // Veiled means alpha-only flags at exactly the given alpha, with no colour key in force.
        return layer.Layered && layer.Alpha == alpha && layer.Flags == static_cast<DWORD>(LWA_ALPHA);
    }

    StandInShell shell_;
    ProbeMouse probe_;
    POINT background_ = {};
    std::vector<DWORD> held_;
};

TEST_F(MousePassOverShell, LeftPressOnTheBackgroundIsGivenAgainToTheIconsUnderAVeil)
{
    PutCursor(background_);
    const POINT client = shell_.ToListView(background_);
    // Log lines from here on belong to this test's press.
    const size_t before = shell_.Log().size();
    Button(MOUSEEVENTF_LEFTDOWN);
    Frame();

    // Each event with the layer it met on its way: the user's press, then
    // the program's release while the key is still on, then its press once
    // the veil has dropped the key.
    const struct {
        const char* Event;
        BYTE Alpha;
        DWORD Flags;
    } expected[] = {{"WM_LBUTTONDOWN", IconOpacity, KeyedLayer},
                    {"WM_LBUTTONUP", IconOpacity, KeyedLayer},
                    {"WM_LBUTTONDOWN", 23, LWA_ALPHA}};
    const std::vector<StandInLogLine> inputs = Lines("Input", nullptr, before);
    ASSERT_EQ(3u, inputs.size()) << LogText();
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(expected[i].Event, inputs[i].Event) << inputs[i].Text;
        EXPECT_EQ(expected[i].Alpha, inputs[i].Field("alpha")) << inputs[i].Text;
        EXPECT_EQ(expected[i].Flags, static_cast<DWORD>(inputs[i].Field("flags"))) << inputs[i].Text;
        EXPECT_EQ(background_.x, inputs[i].Field("x")) << inputs[i].Text;
        EXPECT_EQ(background_.y, inputs[i].Field("y")) << inputs[i].Text;
    }
    // The program's release is logged with the shell's key still on the layer.
    EXPECT_EQ(static_cast<long long>(ShellKey), inputs[1].Field("key")) << inputs[1].Text;

    // Only the press given again reaches the icon view: the user's press
    // and the release went through the keyed background.
    const auto press = shell_.WaitForLog("ListView", "WM_LBUTTONDOWN", 3000, before);
    ASSERT_TRUE(press) << LogText();
    EXPECT_EQ(client.x, press->Field("x")) << press->Text;
    EXPECT_EQ(client.y, press->Field("y")) << press->Text;
    EXPECT_EQ(MK_LBUTTON, press->Field("wParam")) << press->Text;
    // A sent value of 0 marks a message that came through the input queue rather than one sent
    // directly.
    EXPECT_EQ(0, press->Field("sent")) << "came through the input queue: " << press->Text;
    EXPECT_EQ(1u, Lines("ListView", nullptr, before).size()) << LogText();
    // One 20 ms frame moves the veil 6 steps up from 23, giving 6.
    EXPECT_TRUE(Veiled(6)) << "the first step of the ramp lowers the veil from 23: " << LayerText();

    for (int frame = 2; frame <= 22; ++frame) {
        Frame();
        // The veil rises 6 per 20 ms frame until it reaches 120, then holds there: frame 2 gives
        // 12, frame 20 gives 120, and frames 21 and 22 stay at 120.
        const BYTE alpha = static_cast<BYTE>(frame <= 20 ? 6 * frame : 120);
        EXPECT_TRUE(Veiled(alpha)) << "frame " << frame << ", expected " << int(alpha) << ": " << LayerText();
    }
    // A press held over 21 more frames is not given again: still just the three input lines.
    EXPECT_EQ(3u, Lines("Input", nullptr, before).size()) << "a held press is given again once\n" << LogText();

    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(Veiled(120)) << LayerText();
    Frame();
    // One frame after the user's release, the key and the opacity of 220 are back on the layer.
    EXPECT_TRUE(LayerKeyed()) << "the layer is back in the first frame after the release: " << LayerText();
    EXPECT_TRUE(shell_.WaitForLog("Queue", "WM_LBUTTONUP", 3000, before))
        << "the user's release ends the icon view's press\n"
        << LogText();
    Frames(2);
    EXPECT_TRUE(LayerKeyed()) << LayerText();
    // The fourth input line is the user's own release.
    EXPECT_EQ(4u, Lines("Input", nullptr, before).size()) << LogText();
}

TEST_F(MousePassOverShell, VeilFollowsTheFrameTimeAndNeverWrapsPast255)
{
    const struct {
        std::vector<DWORD> FrameTimes;
        std::vector<int> Alphas;  // after each frame
    } cases[] = {
        {{25, 25, 25}, {7, 14, 21}},  // 7.5 a frame, cut at each step
        {{1000, 20}, {255, 255}},     // 300 would wrap to 44
        {{20, 1000}, {6, 255}},       // 306 would wrap to 50
        {{399, 20}, {119, 125}},      // just below 120: one more step
    };
    PutCursor(background_);
    // Each case starts from the keyed layer left by the previous one. Alpha grows by 0.3 per
    // millisecond, truncated at each step: 399 ms gives 119, which is under 120, so the next 20 ms
    // adds 6 to reach 125.
    for (const auto& c : cases) {
        Button(MOUSEEVENTF_LEFTDOWN);
        for (size_t i = 0; i < c.FrameTimes.size(); ++i) {
            Frame(c.FrameTimes[i]);
            EXPECT_TRUE(Veiled(static_cast<BYTE>(c.Alphas[i])))
                << "frame of " << c.FrameTimes[i] << " ms, expected " << c.Alphas[i] << ": " << LayerText();
        }
        Button(MOUSEEVENTF_LEFTUP);
        Frame();
        EXPECT_TRUE(LayerKeyed()) << LayerText();
        // The background lets the cursor through again before the next press.
        ASSERT_TRUE(WaitFor([&] { return WindowFromPoint(background_) == GetDesktopWindow(); }, 3000));
    }
}

// Item 1 is an icon, so the press lands on the icon view, which handles it itself.
TEST_F(MousePassOverShell, LeftPressOnAnIconIsLeftToTheShellAndVeilsWithoutAPressWhenDraggedOff)
{
    const POINT icon = shell_.ItemCentre(1);
    PutCursor(icon);
    ASSERT_EQ(shell_.ListView(), WindowFromPoint(icon));
    const size_t before = shell_.Log().size();
    Button(MOUSEEVENTF_LEFTDOWN);
    Frames(2);
    // The only input line is the user's own press.
    EXPECT_EQ(1u, Lines("Input", nullptr, before).size()) << "nothing is given again\n" << LogText();
    EXPECT_TRUE(LayerKeyed()) << LayerText();
    const auto press = shell_.WaitForLog("ListView", "WM_LBUTTONDOWN", 3000, before);
    ASSERT_TRUE(press) << LogText();
    EXPECT_EQ(0, press->Field("sent")) << press->Text;
    // The icon view selected item 1 from the user's press alone.
    EXPECT_NE(0u, shell_.ItemState(1) & LVIS_SELECTED) << "the icon view took the user's press itself";

    // Dragging onto the empty background with the button still down veils the layer on the next
    // frame.
    PutCursor(background_);
    ASSERT_EQ(GetDesktopWindow(), WindowFromPoint(background_));
    Frame();
    // The veil starts at 6 here, not at 23 as when the press began on the background.
    EXPECT_TRUE(Veiled(6)) << LayerText();
    EXPECT_EQ(1u, Lines("Input", nullptr, before).size()) << "veiled without a release or a press\n" << LogText();
    Frame();
    EXPECT_TRUE(Veiled(12)) << LayerText();

    Button(MOUSEEVENTF_LEFTUP);
    Frame();
    EXPECT_TRUE(LayerKeyed()) << LayerText();
    // Two input lines: the user's press and the user's release, and nothing the program added.
    EXPECT_EQ(2u, Lines("Input", nullptr, before).size()) << LogText();
}

TEST_F(MousePassOverShell, RightPressOnTheBackgroundClearsTheSelectionAndHandsTheReleaseToTheIcons)
{
    ASSERT_NE(0u, shell_.ItemState(0) & LVIS_SELECTED);
    ASSERT_NE(0u, shell_.ItemState(2) & LVIS_SELECTED);
    PutCursor(background_);
    const size_t before = shell_.Log().size();
    Button(MOUSEEVENTF_RIGHTDOWN);
    // The button stays down over two frames, which produces one clear-and-release pair per frame.
    Frames(2);
    Button(MOUSEEVENTF_RIGHTUP);
    Frames(2);

    // Once in each frame the button is down: the selection cleared through a
    // record written into the shell's memory, then the release at the
    // cursor's screen position.
    std::vector<StandInLogLine> handOver;
    for (const StandInLogLine& line : Lines("ListView", nullptr, before)) {
        if (line.Event == "LVM_SETITEMSTATE" || line.Event == "WM_RBUTTONUP")
            handOver.push_back(line);
    }
    // Two frames, each with one LVM_SETITEMSTATE followed by one WM_RBUTTONUP, give four lines in
    // that order.
    ASSERT_EQ(4u, handOver.size()) << LogText();
    for (size_t i = 0; i < handOver.size(); i += 2) {
        const StandInLogLine& clear = handOver[i];
        EXPECT_EQ("LVM_SETITEMSTATE", clear.Event) << clear.Text;
        // Item -1 applies the state to every item of the list view.
        EXPECT_EQ(-1, clear.Field("item")) << clear.Text;
        EXPECT_EQ(0, clear.Field("state")) << clear.Text;
        // 0xF covers the focused, selected, cut and drop-highlighted bits, and state 0 clears all
        // four.
        EXPECT_EQ(0xF, clear.Field("stateMask")) << clear.Text;
        EXPECT_EQ(1, clear.Field("result")) << clear.Text;
        const StandInLogLine& release = handOver[i + 1];
        EXPECT_EQ("WM_RBUTTONUP", release.Event) << release.Text;
        EXPECT_EQ(background_.x, release.Field("x")) << release.Text;
        EXPECT_EQ(background_.y, release.Field("y")) << release.Text;
        // wParam 0 means no button is held in the program's release, and sent 1 means it was sent
        // rather than queued.
        EXPECT_EQ(0, release.Field("wParam")) << release.Text;
        EXPECT_EQ(1, release.Field("sent")) << release.Text;
    }
    for (int item = 0; item < 4; ++item)
        EXPECT_EQ(0u, shell_.ItemState(item) & (LVIS_SELECTED | LVIS_FOCUSED)) << "item " << item;
    // The icon view answers the release by asking for the background's menu at the cursor.
    const auto menu = shell_.WaitForLog("DefView", "WM_CONTEXTMENU", 3000, before);
    ASSERT_TRUE(menu) << "the icon view asks for the background's menu\n" << LogText();
    EXPECT_EQ(background_.x, menu->Field("x")) << menu->Text;
    EXPECT_EQ(background_.y, menu->Field("y")) << menu->Text;
}

TEST_F(MousePassOverShell, RightPressOnAnIconIsLeftToTheShell)
{
    const POINT icon = shell_.ItemCentre(1);
    PutCursor(icon);
    ASSERT_EQ(shell_.ListView(), WindowFromPoint(icon));
    const size_t before = shell_.Log().size();
    Button(MOUSEEVENTF_RIGHTDOWN);
    Frames(2);
    Button(MOUSEEVENTF_RIGHTUP);
    Frames(2);
    // Over an icon, no list-view line may be one the program sent.
    for (const StandInLogLine& line : Lines("ListView", nullptr, before))
        EXPECT_NE(1, line.Field("sent")) << "sent by the program: " << line.Text;
    const auto press = shell_.WaitForLog("ListView", "WM_RBUTTONDOWN", 3000, before);
    ASSERT_TRUE(press) << LogText();
    EXPECT_EQ(0, press->Field("sent")) << "the user's own press: " << press->Text;
}

enum class Place { Background, Icon, Window };

const char* PlaceName(Place place)
{
    switch (place) {
    case Place::Background: return "the background";
    case Place::Icon: return "an icon";
    case Place::Window: return "a window";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

class MousePassCameraGestures : public MousePassOverShell {
protected:
    // Item 3 is the icon, the window's centre is the other program, and anything else is the empty
    // background.
    POINT At(Place place, const OtherWindow& window) const
    {
        switch (place) {
        case Place::Icon: return shell_.ItemCentre(3);
        case Place::Window: return window.Centre();
        case Place::Background: break;
        }
        return background_;
    }
    HWND Expected(Place place, const OtherWindow& window) const
    {
        switch (place) {
        case Place::Icon: return shell_.ListView();
        case Place::Window: return window.Window();
        case Place::Background: break;
        }
        return GetDesktopWindow();
    }
    static RECT WindowRect()
    {
        const LONG width = GetSystemMetrics(SM_CXSCREEN);
        const LONG height = GetSystemMetrics(SM_CYSCREEN);
        // Spans 30% to 50% of the width and 55% to 85% of the height, so it keeps clear of
        // background_ at 75%, 67% and of the icons at the left.
        return {width * 3 / 10, height * 11 / 20, width / 2, height * 17 / 20};
    }
};

TEST_F(MousePassCameraGestures, WheelOverTheBackgroundMovesTheCameraAndNowhereElse)
{
    OtherWindow window(WindowRect());
    // A 120 turn moves the camera 0.048 closer and a 240 turn moves it 0.096. Over another window
    // or an icon, or with wheel zoom off, it does not move.
    const struct {
        Place Where;
        bool WheelZoom;
        LONG Turn;
        float Closer;
    } cases[] = {
        {Place::Background, true, 120, 0.048f},
        {Place::Background, true, -120, -0.048f},
        {Place::Background, true, 240, 0.096f},
        {Place::Window, true, 120, 0.0f},
        {Place::Icon, true, 120, 0.0f},
        {Place::Background, false, 120, 0.0f},
    };
    for (const auto& c : cases) {
        const POINT at = At(c.Where, window);
        PutCursor(at);
        ASSERT_EQ(Expected(c.Where, window), WindowFromPoint(at)) << PlaceName(c.Where);
        g_app.settings.WhelZoom = c.WheelZoom;
        // A frame before reading the radius, so a zoom setting just switched on or off is in
        // force.
        Frame();
        const float radius = g_app.camera.Radius;
        Wheel(c.Turn);
        Frame();
        EXPECT_FLOAT_EQ(radius - c.Closer, g_app.camera.Radius)
            << "turn " << c.Turn << " over " << PlaceName(c.Where) << ", wheel zoom " << c.WheelZoom;
        // A third frame must leave the radius alone, because one turn is applied once and not on
        // every frame.
        Frame();
        EXPECT_FLOAT_EQ(radius - c.Closer, g_app.camera.Radius) << "one turn moves it once";
    }
}

// Reads the view transform the last frame left on the device.
D3DXMATRIX DeviceView()
{
    D3DXMATRIX view;
    g_app.graphics.Device->GetTransform(D3DTS_VIEW, &view);
    return view;
}

bool SameView(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    for (int i = 0; i < 16; ++i) {
        // Compares all 16 elements within 1e-4, so rounding cannot make a straight view look
        // turned.
        if (std::fabs(a[i] - b[i]) > 1e-4f)
            return false;
    }
    return true;
}

TEST_F(MousePassCameraGestures, MiddlePressOverTheBackgroundTurnsTheEyesUntilItsReleaseLetsThemSpringBack)
{
    OtherWindow window(WindowRect());
    const struct {
        Place Where;
        bool EyesRotate;
        bool Turns;
    } cases[] = {
        {Place::Background, true, true},
        {Place::Window, true, false},
        {Place::Icon, true, false},
        {Place::Background, false, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string("over ") + PlaceName(c.Where) + ", eye rotation " +
                                 (c.EyesRotate ? "on" : "off");
        const POINT at = At(c.Where, window);
        PutCursor(at);
        ASSERT_EQ(Expected(c.Where, window), WindowFromPoint(at)) << what;
        g_app.settings.WhelEyesRotate = c.EyesRotate;
        Frame();
        const D3DXMATRIX resting = DeviceView();

        Button(MOUSEEVENTF_MIDDLEDOWN);
        Frames(3);
        // Only the background case with eye rotation on both holds the middle button and rotates
        // the eyes.
        EXPECT_EQ(c.Turns, g_app.camera.MiddleHeld) << what;
        EXPECT_EQ(c.Turns, g_app.camera.EyesRotateActive) << what;
        EXPECT_EQ(c.Turns, !SameView(resting, DeviceView())) << "the view drawn turns: " << what;

        Button(MOUSEEVENTF_MIDDLEUP);
        Frame();
        EXPECT_FALSE(g_app.camera.MiddleHeld) << what;
        // The eyes' angles just after the release, the starting point for checking the spring
        // back.
        float turned = std::fabs(g_app.camera.EyesYaw) + std::fabs(g_app.camera.EyesPitch);
        int frames = 0;
        // Bounded at 60 frames. Each frame must bring the sum of absolute yaw and pitch strictly
        // closer to zero.
        while (g_app.camera.EyesRotateActive && frames < 60) {
            Frame();
            ++frames;
            const float now = std::fabs(g_app.camera.EyesYaw) + std::fabs(g_app.camera.EyesPitch);
            EXPECT_LT(now, turned) << "springs back a little every frame: " << what;
            turned = now;
        }
        EXPECT_FALSE(g_app.camera.EyesRotateActive) << "at rest again after " << frames << " frames: " << what;
        Frame();
        // Once the eyes are at rest, the next frame draws the same view as before the press.
        EXPECT_TRUE(SameView(resting, DeviceView())) << "the view is straight again: " << what;
    }
}

TEST_F(MousePassOverShell, FailedReadGivesTheMouseUpUntilTheNextReload)
{
    // The wrapper goes in place of the program's device pointer, so the program's later calls and
    // its Release pass through it.
    CountingMouse counting(g_app.input.Mouse);
    g_app.input.Mouse = &counting;
    // As when the device loses its acquisition under the program.
    ASSERT_EQ(DI_OK, counting.Real()->Unacquire());
    Frame();
    // One failed read is enough. The frame reads once, unacquires once and releases once.
    EXPECT_EQ(1, counting.StateReads());
    EXPECT_EQ(1, counting.Unacquires());
    EXPECT_EQ(1, counting.Releases());
    EXPECT_TRUE(counting.Gone()) << "the program's one reference is given back";
    // Both the device and the DirectInput pointers are cleared, so later frames have no mouse to
    // read.
    EXPECT_EQ(nullptr, g_app.input.Mouse);
    EXPECT_EQ(nullptr, g_app.input.DirectInput);

    // Without a mouse: frames still reach the screen, nothing is given
    // again, the camera does not move.
    PutCursor(background_);
    const float radius = g_app.camera.Radius;
    const size_t before = shell_.Log().size();
    // Wine's DirectInput stops feeding every mouse device of the process
    // once one of them is unacquired, the probe too, until one is acquired
    // again; the stand-in sees the input all the same.
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, 120, 0);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    held_.push_back(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(shell_.WaitForLog("Input", "WM_LBUTTONDOWN", 3000, before)) << LogText();
    // A background colour the screen can be checked for at background_, which shows that frames
    // still reach the screen.
    g_app.descriptor.BackgroundRed = 200;
    g_app.descriptor.BackgroundGreen = 30;
    g_app.descriptor.BackgroundBlue = 150;
    Frames(5);
    EXPECT_TRUE(WaitForScreenPixel(background_, RGB(200, 30, 150), 3000))
        << "shows " << std::hex << ScreenPixel(background_);
    // No frame without a mouse makes any call into the released device.
    EXPECT_EQ(0, counting.CallsAfterRelease());
    // Just the two input lines the test sent, the wheel and the press.
    EXPECT_EQ(2u, Lines("Input", nullptr, before).size()) << "only the user's own input\n" << LogText();
    EXPECT_TRUE(LayerKeyed()) << LayerText();
    EXPECT_FLOAT_EQ(radius, g_app.camera.Radius);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    held_.clear();
    ASSERT_TRUE(shell_.WaitForLog("Input", "WM_LBUTTONUP", 3000, before)) << LogText();

    // The reload creates a fresh mouse rather than reusing the released wrapper.
    ChangeMode(ModeEvent::ReloadNeeded);
    ASSERT_NE(nullptr, g_app.input.Mouse);
    EXPECT_NE(static_cast<IDirectInputDevice8W*>(&counting), g_app.input.Mouse);
    Frame();
    const float reloaded = g_app.camera.Radius;
    Wheel(120);
    Frame();
    // A 120 turn again moves the camera 0.048 closer.
    EXPECT_FLOAT_EQ(reloaded - 0.048f, g_app.camera.Radius) << "the mouse works again";
    EXPECT_EQ(0, counting.CallsAfterRelease());
}

// Behind the icons of a Windows 10 tree the icon view lies over the scene
// and takes every press on the empty desktop itself.
class MousePassBehindIcons : public MousePassOverShell {
protected:
    // Sets up the Windows 10 tree with the behind-icons layer, where the icon view covers the
    // empty desktop.
    ShellTreeKind Tree() const override { return ShellTreeKind::Windows10; }
    const wchar_t* LayerSetting() const override { return L"behind-icons"; }
    // Here the icon view, not the root window, is what hit testing finds on the empty desktop.
    HWND EmptyDesktopWindow() const override { return shell_.ListView(); }

    // The wheel and the wheel button move the camera over the empty icon
    // view, never over an icon.
    void Gestures()
    {
        // Over the empty icon view the wheel zooms by 0.048 and the wheel button turns the eyes.
        // Over icon 3, neither does anything.
        const struct {
            const char* Where;
            bool OverIcon;
            float Closer;
        } cases[] = {
            {"the empty icon view", false, 0.048f},
            {"an icon", true, 0.0f},
        };
        for (const auto& c : cases) {
            const POINT at = c.OverIcon ? shell_.ItemCentre(3) : background_;
            PutCursor(at);
            ASSERT_EQ(shell_.ListView(), WindowFromPoint(at)) << c.Where;
            // ItemAt tells an icon from empty icon view, since WindowFromPoint returns the list
            // view for both.
            ASSERT_EQ(c.OverIcon ? 3 : -1, shell_.ItemAt(at)) << c.Where;
            Frame();
            const float radius = g_app.camera.Radius;
            Wheel(120);
            Frame();
            EXPECT_FLOAT_EQ(radius - c.Closer, g_app.camera.Radius) << "wheel over " << c.Where;
            Button(MOUSEEVENTF_MIDDLEDOWN);
            Frame();
            EXPECT_EQ(!c.OverIcon, g_app.camera.EyesRotateActive) << "wheel button over " << c.Where;
            Button(MOUSEEVENTF_MIDDLEUP);
            // Sixty frames let the eyes spring back before the next case; the spring-back test
            // above also ends within 60 frames.
            Frames(60);
        }
    }
    // Reads the icon host's layered style and attributes directly. Read records whether
    // GetLayeredWindowAttributes succeeded.
    LayeredState IconHostLayer() const
    {
        LayeredState state = {};
        HWND host = shell_.IconHost();
        state.Layered = (GetWindowLongPtrW(host, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        state.Read = GetLayeredWindowAttributes(host, &state.Key, &state.Alpha, &state.Flags) != FALSE;
        return state;
    }
};

TEST_F(MousePassBehindIcons, LeftDragOnTheEmptyDesktopReachesTheIconViewWithNothingAdded)
{
    ASSERT_EQ(LayerKind::BehindIcons, g_app.desktop.Layer);
    // Taken before the drag, so any change the drag makes to the icons' own layering shows up.
    const LayeredState before = IconHostLayer();
    const size_t start = shell_.Log().size();
    PutCursor(background_);
    Button(MOUSEEVENTF_LEFTDOWN);
    Frames(3);
    // Drags 200 pixels left and 150 up with the button held.
    PutCursor({background_.x - 200, background_.y - 150});
    Frames(3);
    Button(MOUSEEVENTF_LEFTUP);
    Frames(3);

    const auto press = shell_.WaitForLog("ListView", "WM_LBUTTONDOWN", 3000, start);
    ASSERT_TRUE(press) << LogText();
    EXPECT_EQ(0, press->Field("sent")) << "the user's own press: " << press->Text;
    EXPECT_TRUE(shell_.WaitForLog("ListView", "WM_LBUTTONUP", 3000, start)) << LogText();
    // Presses and releases logged under "Input" are gathered into one list to count everything
    // that arrived.
    std::vector<StandInLogLine> buttons = Lines("Input", "WM_LBUTTONDOWN", start);
    const std::vector<StandInLogLine> releases = Lines("Input", "WM_LBUTTONUP", start);
    buttons.insert(buttons.end(), releases.begin(), releases.end());
    EXPECT_EQ(2u, buttons.size()) << "only the user's press and release, nothing synthesised\n" << LogText();
    // In this layer the program never veils Progman, so it is not layered at all.
    EXPECT_FALSE(shell_.LayeredAttributes().Layered) << "no veil on Progman";
    const LayeredState after = IconHostLayer();
    EXPECT_EQ(before.Key, after.Key) << "the icons' own see-through key is left alone";
    EXPECT_EQ(before.Alpha, after.Alpha);
    EXPECT_EQ(before.Flags, after.Flags);
    // The program's record of a veil over the icons stays unset.
    EXPECT_FALSE(g_app.desktop.LeftButton.IconsVeiled);
}

TEST_F(MousePassBehindIcons, WheelAndWheelButtonSteerTheCameraOverTheEmptyIconViewOnly)
{
    Gestures();
}

// Inside "Progman" below the icons (24H2): the same.
class MousePassIn24H2 : public MousePassBehindIcons {
protected:
    // The same gestures as the Windows 10 case, in the 24H2 tree with its own layer setting.
    ShellTreeKind Tree() const override { return ShellTreeKind::Windows24H2; }
    const wchar_t* LayerSetting() const override { return L"24h2"; }
};

TEST_F(MousePassIn24H2, WheelAndWheelButtonSteerTheCameraOverTheEmptyIconViewOnly)
{
    ASSERT_EQ(LayerKind::Win24H2, g_app.desktop.Layer);
    // In this layer the wallpaper window is a child of Progman.
    ASSERT_EQ(shell_.ProgMan(), GetParent(g_app.desktop.WallpaperWindow));
    Gestures();
}

}  // namespace
