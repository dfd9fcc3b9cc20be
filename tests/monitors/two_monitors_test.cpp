// Two monitors side by side, of different sizes: the primary 1280x720 at
// the origin and 1024x768 to its right, given to Wine by the stand-in
// Xinerama library (tools/monitors_test.sh). The program's own code draws
// on a top-level window over the whole desktop; the frame is read back.
#include <gtest/gtest.h>

#include <d3dx9.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/cover_check.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/restore_record.h"
#include "desktop/snapshot.h"
#include "render/display_monitors.h"
#include "render/monitor_views.h"
#include "tests/support/desktop_session.h"
#include "tests/support/live_wallpaper.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/view_frames.h"

namespace {

// The primary, 1280x720 at the origin, in screen coordinates; it is 48 pixels shorter than the
// second monitor.
const RECT Primary = {0, 0, 1280, 720};
// The second monitor, 1024x768 and starting where the primary ends at x = 1280, so its right edge
// is 1280 + 1024 = 2304.
const RECT Second = {1280, 0, 2304, 768};
// The bounding box of both monitors. The strip x 0..1280, y 720..768 lies inside it but on no
// monitor.
const RECT Desktop = {0, 0, 2304, 768};

// Every test here draws through square_ and reads the frame back. Its expected positions are only
// right when the monitors match the three rectangles above.
class TwoMonitors : public ::testing::Test {
protected:
    // The tests cannot adapt to any other setup, so each test stops at once unless there are
    // exactly two monitors: the primary listed first and equal to Primary, the second equal to
    // Second and not primary.
    void SetUp() override
    {
        const std::vector<DisplayMonitor> monitors = ListDisplayMonitors();
        ASSERT_EQ(2u, monitors.size()) << "run under tools/monitors_test.sh";
        ASSERT_TRUE(EqualRect(&monitors[0].Rect, &Primary) && monitors[0].Primary);
        ASSERT_TRUE(EqualRect(&monitors[1].Rect, &Second) && !monitors[1].Primary);
    }
    SquareOnWindow square_;
};

TEST_F(TwoMonitors, PerMonitorViewsCentreTheSceneOnEachMonitorInItsOwnShape)
{
    // The frame covers the whole desktop, so its pixels are screen coordinates, and each monitor's
    // rectangle can be passed as it is.
    const Frame frame = square_.FrameOn(Desktop, MonitorLayoutSetting::PerMonitor);
    ASSERT_TRUE(frame.Valid());
    EXPECT_EQ(2304u, frame.Width());
    EXPECT_EQ(768u, frame.Height());
    ExpectSquareCentredIn(frame, Primary, "primary");
    ExpectSquareCentredIn(frame, Second, "second monitor");
    // (640, 740) lies below the primary's bottom at 720 and left of the second's left at 1280. It
    // is on no monitor, so no view may have drawn there.
    EXPECT_EQ(SquareBackground, frame.At(640, 740)) << "below the shorter primary: no view";
}

// Where the caption's green or the frame-rate text's grey lie in a frame,
// over the blue background: on this display the small grey letters come
// out thin, blended far into the blue, so grey is any mix of equal red and
// green.
PixelBounds InkBounds(const Frame& frame, bool grey)
{
    // The bounds grow only through min and max, so a frame with no matching pixel leaves b as it
    // was built. Callers check Empty() before using the bounds.
    PixelBounds b;
    for (UINT y = 0; y < frame.Height(); ++y)
        for (UINT x = 0; x < frame.Width(); ++x) {
            const DWORD c = frame.At(x, y);
            // Blue is not compared, so a thin letter blended into the blue still counts. For
            // example, 0x3030C0 has red = green = 0x30, which is at least 0x08, so it is grey. The
            // 0x08 floor keeps pure blue, where red = green = 0, out.
            const bool isGrey = Red(c) == Green(c) && Red(c) >= 0x08;
            // Green needs a strong green channel that dominates red by four times and blue by two.
            // For example, 0x188030 passes: 0x80 >= 0x60, 0x18 * 4 = 0x60 <= 0x80, and 0x30 * 2 =
            // 0x60 <= 0x80.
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
    // PrimaryPart is where the primary falls inside the frame, not on the screen. In the third
    // case the window starts at x = 640, so the primary's visible half, 640..1280, becomes 0..640
    // in the frame.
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
        // The caption's centre may sit up to 6 pixels off the middle of the primary part, for
        // example 640 in the first two cases and 320 in the third.
        EXPECT_NEAR((part.left + part.right) / 2.0, caption.CentreX(), 6) << c.Case << ": centred on the primary";
        // The caption must start below the part's half height (360 here) and end above its bottom
        // (720), so it is in the lower half of the primary only.
        EXPECT_GT(caption.Top, (part.top + part.bottom) / 2) << c.Case << ": low on the primary";
        EXPECT_LT(caption.Bottom, part.bottom) << c.Case << ": and on it";
        const PixelBounds fps = InkBounds(frame, true);
        ASSERT_FALSE(fps.Empty()) << c.Case << ": no frame-rate text";
        // The frame-rate text sits 100 pixels in from the primary part's left edge and about 42
        // pixels down. The vertical tolerance of 12 is wider than the horizontal one of 3 because
        // thin grey letters may lose their top rows in the blend.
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

// With the Primary layout the frame is still desktop-wide. The check is that the columns of the
// second monitor, 1280..2304, hold nothing of the scene.
TEST_F(TwoMonitors, PrimaryDrawsNothingOverTheSecondMonitor)
{
    const Frame frame = square_.FrameOn(Desktop, MonitorLayoutSetting::Primary);
    ASSERT_TRUE(frame.Valid());
    ExpectSquareCentredIn(frame, Primary, "primary");
    EXPECT_TRUE(SceneBounds(frame, Second.left, Second.right).Empty()) << "nothing of the scene on the second";
}

const wchar_t DesktopKey[] = L"Control Panel\\Desktop";

// The snapshot as the system lays it: spanned, each monitor's part where
// that monitor is; before Windows 8, the primary's view stretched to each.
TEST_F(TwoMonitors, TheSnapshotCoversEveryMonitorAsItLookedWhereTheSystemCanSpanIt)
{
    // The two cases differ only in whether the system can span a wallpaper. That choice sets the
    // snapshot's size and the WallpaperStyle written: 22 for spanned, 2 for stretched to each
    // monitor.
    const struct {
        const char* Name;
        bool SystemSpans;
        RECT Picture;  // the snapshot's size and what of the desktop it shows
        const wchar_t* Style;
    } cases[] = {
        {"Windows 8 and later", true, Desktop, L"22"},
        {"before Windows 8", false, Primary, L"2"},
    };
    // Each case draws its own frame first, because the snapshot is expected to show the square
    // just drawn.
    for (const auto& c : cases) {
        const Frame frame = square_.FrameOn(Desktop, MonitorLayoutSetting::PerMonitor);
        ASSERT_TRUE(frame.Valid()) << c.Name;
        // Style 6 and tile 1 are set before the save so that the checks further down prove the
        // save itself rewrote both values.
        SetRegistryText(DesktopKey, L"WallpaperStyle", L"6");
        SetRegistryText(DesktopKey, L"TileWallpaper", L"1");
        SaveSnapshotWallpaper(g_app.graphics.Device, SnapshotArea(g_app.graphics, c.SystemSpans));
        const std::wstring snapshot = DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp";
        const Frame picture(snapshot.c_str());
        ASSERT_TRUE(picture.Valid()) << c.Name;
        EXPECT_EQ(static_cast<UINT>(c.Picture.right - c.Picture.left), picture.Width()) << c.Name;
        EXPECT_EQ(static_cast<UINT>(c.Picture.bottom - c.Picture.top), picture.Height()) << c.Name;
        ExpectSquareCentredIn(picture, Primary, c.Name);
        // The pre-Windows 8 snapshot is only the primary's size, so the second monitor's square is
        // looked for only in a spanned picture.
        if (c.SystemSpans)
            ExpectSquareCentredIn(picture, Second, c.Name);
        EXPECT_EQ(Narrow(c.Style), Narrow(RegistryText(DesktopKey, L"WallpaperStyle"))) << c.Name;
        EXPECT_EQ("0", Narrow(RegistryText(DesktopKey, L"TileWallpaper"))) << c.Name;
        // The system's wallpaper must now be the saved snapshot file itself. The paths are
        // compared case-insensitively.
        EXPECT_EQ(0, lstrcmpiW(snapshot.c_str(), SystemWallpaper().c_str())) << c.Name;
    }
}

// In the frame's 0xRRGGBB form this colour is 0x1E5A96, the value the classic-layer test reads on
// no monitor.
const COLORREF UsersColour = RGB(30, 90, 150);
const DWORD UsersLeft = 0xC82828;   // the user's picture: red on the left half,
const DWORD UsersRight = 0x28B428;  // green on the right
// Equals RGB(0x22, 0x22, 0x22) written as 0xRRGGBB, the desktop colour the classic layer sets.
const DWORD KeyPixel = 0x222222;

// A 64x48 picture, `left` on its left half and `right` on its right.
std::wstring MakeTwoColourPicture(const wchar_t* name, DWORD left, DWORD right)
{
    const LONG width = 64, height = 48;
    // 54 bytes of headers (a 14-byte file header and a 40-byte info header), then 64 * 48 pixels
    // of 3 bytes, 9270 bytes in all. Each 192-byte row is already a multiple of 4, so no row
    // padding is needed.
    std::string bytes(54 + width * height * 3, '\0');
    // 0x4D42 is the little-endian "BM" signature, and the pixels start at offset 54.
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(bytes.size()), 0, 0, 54};
    BITMAPINFOHEADER info = {sizeof(info), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    memcpy(&bytes[0], &file, sizeof(file));
    memcpy(&bytes[14], &info, sizeof(info));
    for (LONG i = 0; i < width * height; ++i) {
        // A positive height makes the rows bottom-up, but every row has the same split at x = 32,
        // so the row order does not change the picture.
        const DWORD colour = i % width < width / 2 ? left : right;
        // The bytes go in blue, green, red order. For example, 0xC82828 is stored as 0x28, 0x28,
        // 0xC8.
        bytes[54 + i * 3] = static_cast<char>(colour & 0xFF);
        bytes[54 + i * 3 + 1] = static_cast<char>((colour >> 8) & 0xFF);
        bytes[54 + i * 3 + 2] = static_cast<char>(colour >> 16);
    }
    const std::wstring picture = MakeScratchFolder(name) + L"\\Picture.bmp";
    WriteTextFile(picture, bytes);
    return picture;
}

// The user's own desktop: a colour, and a picture fitted to each monitor.
std::wstring GiveTheUserTheirDesktop()
{
    const std::wstring picture = MakeTwoColourPicture(L"users-desktop", UsersLeft, UsersRight);
    // Style 6 with no tiling fits the picture to each monitor. The 4:3 picture fills a 1024x768
    // monitor exactly, with no bars.
    SetDesktopColour(UsersColour);
    SetRegistryText(DesktopKey, L"WallpaperStyle", L"6");
    SetRegistryText(DesktopKey, L"TileWallpaper", L"0");
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(picture.c_str()), SPIF_UPDATEINIFILE);
    // Records left by an earlier test would otherwise be read as this user's own desktop.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Skyvane\\UserDesktop");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Skyvane\\Restore");
    return picture;
}

LayerRequest ClassicRequest(bool systemSpans)
{
    // The span flag is passed through and the layout is fixed to a view per monitor. The other
    // arguments are the same for every test.
    return {GetModuleHandleW(nullptr), DesktopLayerSetting::Classic, 2, systemSpans, MonitorLayoutSetting::PerMonitor};
}

// The user's desktop kept for good and in the restore record is theirs, the
// snapshot's layout never: a guard or the uninstaller gives back their own.
TEST_F(TwoMonitors, TheUsersOwnLayoutIsKeptNotTheSpannedSnapshots)
{
    const std::wstring picture = GiveTheUserTheirDesktop();
    ASSERT_TRUE(square_.FrameOn(Desktop, MonitorLayoutSetting::PerMonitor).Valid());
    FindShellWindows(g_app.desktop);
    TakeDesktop(g_app.desktop);
    RestoreRecord restore;
    ASSERT_TRUE(ReadRestoreRecord(restore));
    EXPECT_EQ(Narrow(picture), Narrow(restore.Wallpaper));
    EXPECT_EQ("6", Narrow(restore.WallpaperStyle));

    // Giving back writes the spanned snapshot as the wallpaper and deletes the restore record.
    // Both facts are checked before the desktop is taken again.
    GiveDesktopBack(g_app.desktop, g_app.graphics.Device, SnapshotArea(g_app.graphics, true));
    EXPECT_EQ("22", Narrow(RegistryText(DesktopKey, L"WallpaperStyle"))) << "the snapshot spans the desktop";
    EXPECT_FALSE(ReadRestoreRecord(restore)) << "given back: no restore record";

    // Taking the desktop again must keep the user's desktop record pointing at their own picture
    // and style. Only the restore record should describe the snapshot currently shown.
    TakeDesktopAgain(g_app.desktop, ClassicRequest(true));
    RestoreRecord users;
    ASSERT_TRUE(ReadUsersDesktop(users));
    EXPECT_EQ(Narrow(picture), Narrow(users.Wallpaper)) << "the user's own desktop, not the snapshot";
    EXPECT_EQ("6", Narrow(users.WallpaperStyle));
    ASSERT_TRUE(ReadRestoreRecord(restore));
    EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), restore.Wallpaper.c_str()))
        << "resumed, the desktop as it was is the snapshot: " << Narrow(restore.Wallpaper);
    EXPECT_EQ("22", Narrow(restore.WallpaperStyle)) << "laid out over the desktop, as it was";
    // The test cannot end with the desktop still taken, and giving back is what returns the user's
    // colour.
    GiveDesktopBack(g_app.desktop, g_app.graphics.Device, SnapshotArea(g_app.graphics, true));
    EXPECT_EQ(UsersColour, GetSysColor(COLOR_DESKTOP));
}

void ExpectUsersLookOnTheSecond(const Frame& picture, const RECT& second, const std::string& where,
                                DWORD left = UsersLeft, DWORD right = UsersRight)
{
    // For the 1024x768 second monitor, quarter = 256 and middle = 384. The samples at x = 1536 and
    // x = 2048 land well inside the picture's left and right halves.
    const LONG quarter = (second.right - second.left) / 4;
    const LONG middle = (second.top + second.bottom) / 2;
    EXPECT_EQ(left, picture.At(static_cast<UINT>(second.left + quarter), static_cast<UINT>(middle)))
        << where << ": the user's picture fitted to the second monitor";
    EXPECT_EQ(right, picture.At(static_cast<UINT>(second.right - quarter), static_cast<UINT>(middle))) << where;
}

// The classic layer draws on the root desktop window, which shows the scene
// on the primary alone: the key colour goes there only, and the second
// monitor keeps the user's picture and colour, spanned or (before Windows 8)
// tiled from the primary's corner; resumed, it is still theirs, not the
// snapshot; given back, the desktop is the user's with the snapshot.
TEST_F(TwoMonitors, TheClassicLayerKeysThePrimaryAloneAndTheSecondKeepsTheUsersLook)
{
    const struct {
        const char* Name;
        bool SystemSpans;
        const char* Tile;
        const char* Style;
    } cases[] = {
        {"spanned", true, "0", "22"},
        {"tiled, before Windows 8", false, "1", "0"},
    };
    for (const auto& c : cases) {
        const std::wstring picture = GiveTheUserTheirDesktop();
        const Frame frame = square_.FrameOnRootWindow();
        ASSERT_TRUE(frame.Valid()) << c.Name;
        ExpectSquareCentredIn(frame, Primary, c.Name);
        FindShellWindows(g_app.desktop);
        RestoreRecord restore;
        // The first pass takes the desktop fresh. The second gives it back and takes it again, so
        // both paths must produce the same keyed picture and registry values.
        for (const bool resumed : {false, true}) {
            const std::string where = std::string(c.Name) + (resumed ? ", resumed" : "");
            if (resumed) {
                GiveDesktopBack(g_app.desktop, g_app.graphics.Device, SnapshotArea(g_app.graphics, c.SystemSpans));
                TakeDesktopAgain(g_app.desktop, ClassicRequest(c.SystemSpans));
            } else {
                TakeDesktop(g_app.desktop);
                ClearDesktopPicture(g_app.desktop, ClassicRequest(c.SystemSpans));
            }
            EXPECT_EQ(RGB(0x22, 0x22, 0x22), GetSysColor(COLOR_DESKTOP)) << where;
            const std::wstring keyed = DocumentsFolder() + L"\\Skyvane\\Desktop.bmp";
            EXPECT_EQ(0, lstrcmpiW(keyed.c_str(), SystemWallpaper().c_str())) << where << ": " << Narrow(SystemWallpaper());
            EXPECT_EQ(c.Tile, Narrow(RegistryText(DesktopKey, L"TileWallpaper"))) << where;
            EXPECT_EQ(c.Style, Narrow(RegistryText(DesktopKey, L"WallpaperStyle"))) << where;
            const Frame desktop(keyed.c_str());
            ASSERT_TRUE(desktop.Valid()) << where;
            EXPECT_EQ(2304u, desktop.Width()) << where;
            EXPECT_EQ(768u, desktop.Height()) << where;
            // These two points are near opposite corners of the primary, which must be all key
            // colour from edge to edge.
            EXPECT_EQ(KeyPixel, desktop.At(5, 5)) << where << ": the key colour over the primary";
            EXPECT_EQ(KeyPixel, desktop.At(1275, 715)) << where;
            ExpectUsersLookOnTheSecond(desktop, Second, where);
            // UsersColour written as 0xRRGGBB. The strip under the shorter primary belongs to no
            // monitor and gets the plain desktop colour.
            EXPECT_EQ(0x1E5A96u, desktop.At(640, 740)) << where << ": on no monitor, the user's colour";
            // Only a fresh take records the user's own picture. After resuming, the restore record
            // holds the snapshot, as the test before shows.
            if (!resumed) {
                ASSERT_TRUE(ReadRestoreRecord(restore)) << where;
                EXPECT_EQ(Narrow(picture), Narrow(restore.Wallpaper)) << where << ": a guard gives back theirs";
                EXPECT_EQ("6", Narrow(restore.WallpaperStyle)) << where;
            }
        }
        GiveDesktopBack(g_app.desktop, g_app.graphics.Device, SnapshotArea(g_app.graphics, c.SystemSpans));
        EXPECT_EQ(UsersColour, GetSysColor(COLOR_DESKTOP)) << c.Name << ": given back";
        EXPECT_EQ(0, lstrcmpiW(SnapshotPath().c_str(), SystemWallpaper().c_str())) << c.Name;
        // The classic layer drew on the root window, whose frame is only the primary's view. So
        // the snapshot is stretched, style 2, even when the system can span.
        EXPECT_EQ("2", Narrow(RegistryText(DesktopKey, L"WallpaperStyle")))
            << c.Name << ": the root window's frame is the primary's, stretched to each monitor";
        EXPECT_FALSE(ReadRestoreRecord(restore)) << c.Name;
        RestoreRecord users;
        ASSERT_TRUE(ReadUsersDesktop(users)) << c.Name;
        EXPECT_EQ(Narrow(picture), Narrow(users.Wallpaper)) << c.Name;
    }
}

// A picture somebody sets while the classic layer runs goes onto the second
// monitor; the layer's own picture is never taken for somebody else's.
TEST_F(TwoMonitors, APictureSetWhileTheClassicLayerRunsGoesOnTheSecondMonitor)
{
    GiveTheUserTheirDesktop();
    ASSERT_TRUE(square_.FrameOnRootWindow().Valid());
    FindShellWindows(g_app.desktop);
    TakeDesktop(g_app.desktop);
    ClearDesktopPicture(g_app.desktop, ClassicRequest(true));
    const DWORD theirLeft = 0x2828C8, theirRight = 0xE6C828;
    const std::wstring theirs = MakeTwoColourPicture(L"their-picture", theirLeft, theirRight);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(theirs.c_str()), SPIF_UPDATEINIFILE);
    // A picture set from outside must be reported as someone else's change before the layer
    // rebuilds its keyed picture around it.
    ASSERT_EQ(WallpaperChange::Theirs, LookAtWallpaperChange(g_app.desktop));

    // The layer's keyed picture is rebuilt with the new picture on the second monitor. The primary
    // stays key colour.
    TakeDesktopBack(g_app.desktop, ClassicRequest(true));
    const std::wstring keyed = DocumentsFolder() + L"\\Skyvane\\Desktop.bmp";
    EXPECT_EQ(0, lstrcmpiW(keyed.c_str(), SystemWallpaper().c_str())) << Narrow(SystemWallpaper());
    const Frame desktop(keyed.c_str());
    ASSERT_TRUE(desktop.Valid());
    EXPECT_EQ(KeyPixel, desktop.At(640, 360)) << "the key colour over the primary";
    ExpectUsersLookOnTheSecond(desktop, Second, "their picture", theirLeft, theirRight);
    // The layer's own wallpaper write comes back as a change once. The two looks must be made in
    // this order: the first meets the echo, the second finds nothing.
    EXPECT_NE(WallpaperChange::Theirs, LookAtWallpaperChange(g_app.desktop)) << "the echo of the layer's own change";
    EXPECT_EQ(WallpaperChange::None, LookAtWallpaperChange(g_app.desktop)) << "and nothing after it";

    GiveDesktopBack(g_app.desktop, g_app.graphics.Device, SnapshotArea(g_app.graphics, true));
    EXPECT_EQ(UsersColour, GetSysColor(COLOR_DESKTOP));
}

const wchar_t CoverClass[] = L"SkyvaneTwoMonitorCover";

HWND MakeCoveringWindow(const RECT& r)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = CoverClass;
    // A second call in the same run fails because the class already exists. The first registration
    // stays, so later windows are still created.
    RegisterClassW(&windowClass);
    // A popup window has no caption or border, so it covers exactly r.
    HWND window = CreateWindowExW(0, CoverClass, L"cover", WS_POPUP, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Shown without activation, so focus does not move to the test's window.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

TEST_F(TwoMonitors, TheDesktopIsCoveredOnlyWhenBothMonitorsAre)
{
    // The covered state is cleared first, so a value left by an earlier test cannot decide the
    // first check.
    ResetSkyvaneState();
    ASSERT_FALSE(DesktopCoveredNow());
    HWND onPrimary = MakeCoveringWindow(Primary);
    EXPECT_FALSE(DesktopCoveredNow()) << "a full window on the primary leaves the second free";
    HWND onSecond = MakeCoveringWindow(Second);
    EXPECT_TRUE(DesktopCoveredNow()) << "both covered";
    // With only the second covered, the primary is free again, so the desktop no longer counts as
    // covered.
    DestroyWindow(onPrimary);
    EXPECT_FALSE(DesktopCoveredNow()) << "the second alone";
    DestroyWindow(onSecond);
}

}  // namespace
