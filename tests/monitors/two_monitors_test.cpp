// Two monitors side by side, of different sizes: the primary 1280x720 at
// the origin and 1024x768 to its right, given to Wine by the stand-in
// Xinerama library (tools/monitors_test.sh). The program's own code draws
// on a top-level window over the whole desktop; the frame is read back.
#include <gtest/gtest.h>

#include <d3dx9.h>
#include <algorithm>
#include <vector>

#include "app/cover_check.h"
#include "app/skyvane_state.h"
#include "desktop/snapshot.h"
#include "render/display_monitors.h"
#include "render/monitor_views.h"
#include "tests/support/desktop_session.h"
#include "tests/support/view_frames.h"

namespace {

const RECT Primary = {0, 0, 1280, 720};
const RECT Second = {1280, 0, 2304, 768};
const RECT Desktop = {0, 0, 2304, 768};

class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<DisplayMonitor> monitors = ListDisplayMonitors();
        ASSERT_EQ(2u, monitors.size()) << "run under tools/monitors_test.sh";
        ASSERT_TRUE(EqualRect(&monitors[0].Rect, &Primary) && monitors[0].Primary);
        ASSERT_TRUE(EqualRect(&monitors[1].Rect, &Second) && !monitors[1].Primary);
    }
    SquareOnWindow square_;
};

void ExpectSquareCentredIn(const Frame& frame, const RECT& area, const char* where)
{
    const PixelBounds square = SceneBounds(frame, area.left, area.right);
    ASSERT_FALSE(square.Empty()) << where << ": no scene";
    EXPECT_NEAR((area.left + area.right) / 2.0, square.CentreX(), 2.0) << where;
    EXPECT_NEAR((area.top + area.bottom) / 2.0, square.CentreY(), 2.0) << where;
    EXPECT_NEAR(1.0, square.Width() / square.Height(), 0.03) << where << ": round stays round";
}

TEST_F(TwoMonitors, PerMonitorViewsCentreTheSceneOnEachMonitorInItsOwnShape)
{
    const Frame frame = square_.FrameOn(Desktop, MonitorLayoutSetting::PerMonitor);
    ASSERT_TRUE(frame.Valid());
    EXPECT_EQ(2304u, frame.Width());
    EXPECT_EQ(768u, frame.Height());
    ExpectSquareCentredIn(frame, Primary, "primary");
    ExpectSquareCentredIn(frame, Second, "second monitor");
    EXPECT_EQ(SquareBackground, frame.At(640, 740)) << "below the shorter primary: no view";
}

// Where the caption's green or the frame-rate text's grey lie in a frame,
// over the blue background: on this display the small grey letters come
// out thin, blended far into the blue, so grey is any mix of equal red and
// green.
PixelBounds InkBounds(const Frame& frame, bool grey)
{
    PixelBounds b;
    for (UINT y = 0; y < frame.Height(); ++y)
        for (UINT x = 0; x < frame.Width(); ++x) {
            const DWORD c = frame.At(x, y);
            const bool isGrey = Red(c) == Green(c) && Red(c) >= 0x08;
            const bool isGreen = Green(c) >= 0x60 && Red(c) * 4 <= Green(c) && Blue(c) * 2 <= Green(c);
            if (grey ? !isGrey : !isGreen)
                continue;
            b.Left = std::min(b.Left, static_cast<LONG>(x));
            b.Right = std::max(b.Right, static_cast<LONG>(x));
            b.Top = std::min(b.Top, static_cast<LONG>(y));
            b.Bottom = std::max(b.Bottom, static_cast<LONG>(y));
        }
    return b;
}

TEST_F(TwoMonitors, CaptionAndFrameRateTextGoOnThePrimarysPartOfTheFrame)
{
    const struct {
        const char* Case;
        RECT Window;
        MonitorLayoutSetting Layout;
        RECT PrimaryPart;  // in the frame's pixels
    } cases[] = {
        {"a view per monitor", Desktop, MonitorLayoutSetting::PerMonitor, {0, 0, 1280, 720}},
        {"one view across both", Desktop, MonitorLayoutSetting::Span, {0, 0, 1280, 720}},
        {"a window from the primary's middle across the second", {640, 0, 2304, 768},
         MonitorLayoutSetting::PerMonitor, {0, 0, 640, 720}},
    };
    for (const auto& c : cases) {
        const Frame frame = square_.FrameOn(c.Window, c.Layout, L"Old harbour");
        ASSERT_TRUE(frame.Valid()) << c.Case;
        const PixelBounds caption = InkBounds(frame, false);
        ASSERT_FALSE(caption.Empty()) << c.Case << ": no caption";
        const RECT& part = c.PrimaryPart;
        EXPECT_NEAR((part.left + part.right) / 2.0, caption.CentreX(), 6) << c.Case << ": centred on the primary";
        EXPECT_GT(caption.Top, (part.top + part.bottom) / 2) << c.Case << ": low on the primary";
        EXPECT_LT(caption.Bottom, part.bottom) << c.Case << ": and on it";
        const PixelBounds fps = InkBounds(frame, true);
        ASSERT_FALSE(fps.Empty()) << c.Case << ": no frame-rate text";
        EXPECT_NEAR(part.left + 100, fps.Left, 3) << c.Case << ": from the primary's corner";
        EXPECT_NEAR(part.top + 42, fps.Top, 12) << c.Case;
    }
}

TEST_F(TwoMonitors, SpanDrawsOneViewOverTheWholeDesktop)
{
    const Frame frame = square_.FrameOn(Desktop, MonitorLayoutSetting::Span);
    ASSERT_TRUE(frame.Valid());
    ExpectSquareCentredIn(frame, Desktop, "the whole desktop");
}

TEST_F(TwoMonitors, PrimaryDrawsNothingOverTheSecondMonitor)
{
    const Frame frame = square_.FrameOn(Desktop, MonitorLayoutSetting::Primary);
    ASSERT_TRUE(frame.Valid());
    ExpectSquareCentredIn(frame, Primary, "primary");
    EXPECT_TRUE(SceneBounds(frame, Second.left, Second.right).Empty()) << "nothing of the scene on the second";
}

TEST_F(TwoMonitors, TheSnapshotIsThePrimarysViewNotBothSquashedIntoOne)
{
    const Frame frame = square_.FrameOn(Desktop, MonitorLayoutSetting::PerMonitor);
    ASSERT_TRUE(frame.Valid());
    SaveSnapshotWallpaper(g_app.graphics.Device, SnapshotArea(g_app.graphics));
    const std::wstring snapshot = DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp";
    D3DXIMAGE_INFO info;
    ASSERT_EQ(S_OK, D3DXGetImageInfoFromFileW(snapshot.c_str(), &info));
    EXPECT_EQ(1280u, info.Width);
    EXPECT_EQ(720u, info.Height);
}

const wchar_t CoverClass[] = L"SkyvaneTwoMonitorCover";

HWND MakeCoveringWindow(const RECT& r)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = CoverClass;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, CoverClass, L"cover", WS_POPUP, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

TEST_F(TwoMonitors, TheDesktopIsCoveredOnlyWhenBothMonitorsAre)
{
    ResetSkyvaneState();
    ASSERT_FALSE(DesktopCoveredNow());
    HWND onPrimary = MakeCoveringWindow(Primary);
    EXPECT_FALSE(DesktopCoveredNow()) << "a full window on the primary leaves the second free";
    HWND onSecond = MakeCoveringWindow(Second);
    EXPECT_TRUE(DesktopCoveredNow()) << "both covered";
    DestroyWindow(onPrimary);
    EXPECT_FALSE(DesktopCoveredNow()) << "the second alone";
    DestroyWindow(onSecond);
}

}  // namespace
