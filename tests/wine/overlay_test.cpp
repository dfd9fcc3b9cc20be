// Captions and the frame-rate overlay drawn on a real device.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "tests/support/program_in_process.h"
#include "app/frame_loop.h"
#include "app/skyvane_state.h"
#include "app/host_window_proc.h"
#include "app/program_options.h"
#include "packages/scene_loading.h"
#include "render/camera_tour.h"
#include "render/captions.h"
#include "render/fonts.h"
#include "render/frame_step.h"
#include "render/graphics_device.h"
#include "render/overlay_placement.h"
#include "render/scene_drawing.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/frame_pixels.h"

namespace {

// Serves both as the caption font size and as the height limit that the tests use for "one line"
// and "top-aligned".
const int CaptionSize = 40;
const D3DCOLOR CaptionColour = 0xFF20E040;
// The frame-rate text must fall inside this rectangle, which is 130 pixels wide and 238 tall; the
// test widens its left edge by one pixel for glyph bearing.
const RECT OverlayRect = {100, 42, 230, 280};

// Green as the caption colour gives it, at any coverage of an antialiased glyph.
bool IsCaptionColour(DWORD c)
{
    // Antialiasing on a black background scales all channels together, so the ratios keep holding
    // at partial coverage. At full coverage red 0x20*4 = 0x80 and blue 0x40*2 = 0x80, both under
    // green 0xE0. The 0x60 floor drops the faintest edge pixels.
    return Green(c) >= 0x60 && Red(c) * 4 <= Green(c) && Blue(c) * 2 <= Green(c);
}

bool IsGrey(DWORD c)
{
    // The floor of 0x30 keeps the black background, where all channels are equal at zero, from
    // counting as grey.
    return Red(c) == Green(c) && Green(c) == Blue(c) && Red(c) >= 0x30;
}

// Where the pixels that `match` lie in a frame.
struct Extent {
    // These sentinels are replaced by the first match. With Count 0 they stay as they are, so
    // callers check Count before they read the bounds.
    LONG Left = LONG_MAX, Top = LONG_MAX, Right = LONG_MIN, Bottom = LONG_MIN;
    int Count = 0;
    // Holds the largest single channel over all matched pixels, not a luminance.
    BYTE Brightest = 0;
};

template <typename Match> Extent ExtentOf(const Frame& frame, Match match)
{
    Extent extent;
    for (UINT y = 0; y < frame.Height(); ++y)
        for (UINT x = 0; x < frame.Width(); ++x) {
            const DWORD c = frame.At(x, y);
            if (!match(c))
                continue;
            ++extent.Count;
            extent.Left = std::min(extent.Left, static_cast<LONG>(x));
            extent.Right = std::max(extent.Right, static_cast<LONG>(x));
            extent.Top = std::min(extent.Top, static_cast<LONG>(y));
            extent.Bottom = std::max(extent.Bottom, static_cast<LONG>(y));
            extent.Brightest = std::max(extent.Brightest, std::max(Red(c), std::max(Green(c), Blue(c))));
        }
    return extent;
}

// RECT right and bottom are exclusive while the Extent's are inclusive indices, hence GE for left
// and top but LT for right and bottom.
void ExpectInside(const RECT& rect, const Extent& extent, const char* what)
{
    EXPECT_GE(extent.Left, rect.left) << what;
    EXPECT_LT(extent.Right, rect.right) << what;
    EXPECT_GE(extent.Top, rect.top) << what;
    EXPECT_LT(extent.Bottom, rect.bottom) << what;
}

class OverlayOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program keeps its state in the global g_app, so every test starts from a reset and
        // then sets what device creation reads.
        ResetSkyvaneState();
        g_app.desktop.RootDesktopWindow = GetDesktopWindow();
        g_app.settings.GraphicsQuality = 1;
        lstrcpynW(g_app.settings.FontCaptions, L"Arial", 32);
        g_app.settings.FontSize = CaptionSize;
        g_app.settings.FontColor = CaptionColour;
        g_app.descriptor.BackgroundRed = 0;
        g_app.descriptor.BackgroundGreen = 0;
        g_app.descriptor.BackgroundBlue = 0;
    }
    void TearDown() override { ReleaseProgramGraphics(false); }

    // The flags must be set before CreateProgramDevice because the fonts are made with the device.
    // The asserts require a caption font exactly when captions were asked for, with the setting
    // left unchanged. A fatal ASSERT here only leaves this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void CreateDevice(bool captions, bool fps)
    {
        g_app.settings.UseCaptions = captions;
        g_app.settings.ShowFPS = fps;
        ASSERT_EQ(S_OK, CreateProgramDevice());
        ASSERT_EQ(captions, g_app.captions.Font != nullptr);
        ASSERT_EQ(captions, g_app.settings.UseCaptions);
    }
    void ShowCaption(const wchar_t* text)
    {
        lstrcpynW(g_app.tour.CaptionText, text, 128);
        g_app.tour.CaptionVisible = true;
        // The caption's lifetime is measured from CaptionShownAt, so stamping it with the current
        // clock makes the caption fresh.
        g_app.tour.CaptionShownAt = g_app.frame.FrameClock;
    }
    Frame Compose()
    {
        // Each composed frame advances as if 20 ms had passed.
        g_app.frame.FrameTime = 20;
        RenderParts parts = ProgramRender();
        // The steps run in frame-loop order: gather render parts, advance the frame state with
        // them, draw, then read the device's back buffer.
        AdvanceFrame(parts, ProgramFrame());
        DrawPicture(parts);
        return Frame(g_app.graphics.Device);
    }
    // This is the horizontal midpoint of the caption area, rounded down by integer division.
    LONG RectCentre() const { return (g_app.captions.Area.left + g_app.captions.Area.right) / 2; }
};

TEST_F(OverlayOnDevice, CaptionIsDrawnCentredInItsRectangleInTheFontColour)
{
    ASSERT_NO_FATAL_FAILURE(CreateDevice(true, false));
    const RECT expected = CaptionRectFor(g_app.graphics.DisplayWidth, g_app.graphics.DisplayHeight);
    ASSERT_TRUE(EqualRect(&expected, &g_app.captions.Area)) << "set when the font is made";
    ShowCaption(L"Old harbour");
    const Frame frame = Compose();
    ASSERT_TRUE(frame.Valid());

    const Extent caption = ExtentOf(frame, IsCaptionColour);
    ASSERT_GT(caption.Count, 100);
    const RECT& rect = g_app.captions.Area;
    ExpectInside(rect, caption, "caption pixels");
    EXPECT_NEAR(RectCentre(), (caption.Left + caption.Right) / 2, 6) << "centred horizontally";
    // The caption rectangle is wide, so a two-word caption starts well over 150 pixels in from its
    // left edge.
    EXPECT_GT(caption.Left - rect.left, 150) << "a short caption leaves the sides free";
    EXPECT_LT(caption.Top - rect.top, CaptionSize) << "top-aligned";
    EXPECT_LT(caption.Bottom - caption.Top, CaptionSize) << "one line";
    EXPECT_EQ(0xE0, caption.Brightest) << "in FontColor where a glyph covers a pixel fully";
    EXPECT_TRUE(g_app.tour.CaptionVisible);
}

TEST_F(OverlayOnDevice, LongCaptionWrapsAtWordsWithinTheRectangle)
{
    ASSERT_NO_FATAL_FAILURE(CreateDevice(true, false));
    ShowCaption(L"The old harbour at dusk, with the fishing boats coming home across the bay before the storm");
    const Extent caption = ExtentOf(Compose(), IsCaptionColour);
    ASSERT_GT(caption.Count, 100);
    const RECT& rect = g_app.captions.Area;
    ExpectInside(rect, caption, "wrapped caption pixels");
    EXPECT_GT(caption.Bottom - caption.Top, CaptionSize * 3 / 2) << "more than one line";
    EXPECT_GT(caption.Right - caption.Left, (rect.right - rect.left) / 2) << "lines filled up to the width";
    EXPECT_NEAR(RectCentre(), (caption.Left + caption.Right) / 2, 20);
}

TEST_F(OverlayOnDevice, CaptionGoesAwayOnceItsTimeIsUp)
{
    ASSERT_NO_FATAL_FAILURE(CreateDevice(true, false));
    ShowCaption(L"Old harbour");
    // At exactly CaptionShownAt + CaptionDuration the caption is still due.
    g_app.frame.FrameClock = g_app.tour.CaptionShownAt + g_app.tour.CaptionDuration;
    EXPECT_GT(ExtentOf(Compose(), IsCaptionColour).Count, 100);
    EXPECT_TRUE(g_app.tour.CaptionVisible);

    // One millisecond past its time, the frame that notices expiry still draws the caption, and
    // only the next frame is empty with CaptionVisible cleared.
    g_app.frame.FrameClock += 1;
    EXPECT_GT(ExtentOf(Compose(), IsCaptionColour).Count, 100) << "the last frame still shows it";
    EXPECT_EQ(0, ExtentOf(Compose(), IsCaptionColour).Count);
    EXPECT_FALSE(g_app.tour.CaptionVisible);
}

TEST_F(OverlayOnDevice, CaptionFontThatCannotBeMadeIsReportedAndTheProgramTurnsCaptionsOff)
{
    g_app.settings.UseCaptions = true;
    g_app.graphics.DisplayWidth = 1920;
    g_app.graphics.DisplayHeight = 1080;
    // No device exists yet, so font creation fails. The caption area is still computed from the
    // display size set just above.
    EXPECT_FALSE(MakeCaptionFont(g_app.graphics, g_app.settings, g_app.captions));  // no device to make it on
    EXPECT_TRUE(g_app.captions.FontRefused);
    EXPECT_TRUE(g_app.settings.UseCaptions) << "render leaves the settings alone";
    EXPECT_EQ(nullptr, g_app.captions.Font);
    // For 1920x1080 the area spans 1238 by 185 pixels, with equal 341-pixel margins left and right
    // (341 + 1579 = 1920).
    const RECT expected = {341, 834, 1579, 1019};
    EXPECT_TRUE(EqualRect(&expected, &g_app.captions.Area)) << "the rectangle is set all the same";
    // Refusal is only recorded by the render side; this call is what clears the user setting.
    TurnOffRefusedOverlays();
    EXPECT_FALSE(g_app.settings.UseCaptions);
}

// A real device that names an adapter there is not: D3DX makes a font only
// where the adapter takes A8R8G8B8 textures, so none can be made on it.
class FontlessDevice : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;
    // Returns whatever the wrapped device reported, with only the adapter ordinal overwritten
    // afterwards.
    HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override
    {
        const HRESULT result = ForwardingDevice::GetCreationParameters(parameters);
        parameters->AdapterOrdinal = 99;
        return result;
    }
};

// Render notes the fonts it could not make; the next frame of the program
// switches their options off.
TEST_F(OverlayOnDevice, FontsThatCannotBeMadeOnANewDeviceTurnTheirOptionsOff)
{
    const struct {
        const char* Case;
        bool Fontless, Captions, Fps;
    } cases[] = {
        {"both made", false, true, true},
        {"neither asked for", false, false, false},
        {"no caption font", true, true, false},
        {"no overlay font", true, false, true},
        {"neither font", true, true, true},
    };
    for (const auto& c : cases) {
        // Each case starts from a device made with no fonts, so MakeDeviceFonts below is the only
        // thing that creates them.
        ASSERT_NO_FATAL_FAILURE(CreateDevice(false, false));
        if (c.Fontless)
            g_app.graphics.Device = new FontlessDevice(g_app.graphics.Device);
        g_app.settings.UseCaptions = c.Captions;
        g_app.settings.ShowFPS = c.Fps;
        MakeDeviceFonts(g_app.graphics, g_app.settings, g_app.captions, g_app.frameRate);
        // A font exists only where it was asked for and the device can make fonts. It counts as
        // refused only where it was asked for and failed, so an unrequested font is never marked
        // refused.
        const bool captions = c.Captions && !c.Fontless;
        const bool fps = c.Fps && !c.Fontless;
        EXPECT_EQ(captions, g_app.captions.Font != nullptr) << c.Case;
        EXPECT_EQ(c.Captions && c.Fontless, g_app.captions.FontRefused) << c.Case;
        EXPECT_EQ(fps, g_app.frameRate.Font != nullptr) << c.Case;
        EXPECT_EQ(c.Fps && c.Fontless, g_app.frameRate.FontRefused) << c.Case;
        EXPECT_EQ(c.Captions, g_app.settings.UseCaptions) << c.Case << ": render leaves the settings alone";
        EXPECT_EQ(c.Fps, g_app.settings.ShowFPS) << c.Case;
        // The next program frame applies the refusals to the settings.
        DrawFrame();
        EXPECT_EQ(captions, g_app.settings.UseCaptions) << c.Case;
        EXPECT_EQ(fps, g_app.settings.ShowFPS) << c.Case;
        // The release at the end of each case lets the next case's CreateDevice build anew.
        ReleaseProgramGraphics(false);
    }
}

TEST_F(OverlayOnDevice, FpsOverlayPrintsLightGreyInItsRectangle)
{
    ASSERT_NO_FATAL_FAILURE(CreateDevice(false, true));
    const Frame frame = Compose();
    ASSERT_TRUE(frame.Valid());
    const Extent text = ExtentOf(frame, IsGrey);
    ASSERT_GT(text.Count, 100);
    // The first glyph's left bearing may reach a pixel out of the rectangle,
    // depending on the face that stands in for Arial.
    RECT withBearing = OverlayRect;
    withBearing.left -= 1;
    ExpectInside(withBearing, text, "overlay pixels");
    EXPECT_LT(text.Left - OverlayRect.left, 5) << "left-aligned";
    EXPECT_LT(text.Top - OverlayRect.top, 12) << "top-aligned";
    // The glyph cores must land between 0xB8 and 0xC0 in every channel, which is light grey and
    // never white.
    EXPECT_LE(text.Brightest, 0xC0) << "light grey, never brighter";
    EXPECT_GE(text.Brightest, 0xB8) << "the strokes' cores reach the text colour";
    // Text reaching past x = 220 shows that the longest lines run into the right edge, where they
    // are clipped.
    EXPECT_GT(text.Right, OverlayRect.right - 10) << "the long lines run up to the right edge and are cut there";
    EXPECT_GT(text.Bottom - text.Top, 150) << "all eight lines";
    // Any pixel whose channels differ counts as coloured; black has equal channels and is
    // excluded.
    const auto coloured = [](DWORD c) { return Red(c) != Green(c) || Green(c) != Blue(c); };
    EXPECT_EQ(0, ExtentOf(frame, coloured).Count) << "nothing but grey on the black background";
}

// The primary monitor at 100%, 150% and 200%: the caption and the frame-rate
// text are drawn that much larger, each in its place.
TEST_F(OverlayOnDevice, CaptionAndFrameRateTextGrowWithThePrimarysScale)
{
    ASSERT_NO_FATAL_FAILURE(CreateDevice(true, true));
    HDC screen = GetDC(nullptr);
    // LOGPIXELSY of the screen DC gives the system DPI that the fonts are first made for.
    const UINT systemDpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(systemDpi, g_app.graphics.OverlayDpi) << "the fonts are made for the primary's scale";
    ShowCaption(L"Old harbour");
    // The first compose lays out the overlay area that FpsRectIn reads below.
    ASSERT_TRUE(Compose().Valid());  // the views laid out
    struct Seen {
        UINT Dpi;
        LONG Caption, Fps;
    };
    std::vector<Seen> seen;
    for (UINT dpi : {96u, 144u, 192u}) {
        // Changing OverlayDpi alone does nothing until the fonts are remade for it.
        g_app.graphics.OverlayDpi = dpi;
        RemakeOverlayFonts(g_app.graphics, g_app.settings, g_app.captions, g_app.frameRate);
        ASSERT_NE(nullptr, g_app.captions.Font) << dpi;
        ASSERT_NE(nullptr, g_app.frameRate.Font) << dpi;
        const Frame frame = Compose();
        ASSERT_TRUE(frame.Valid());
        const Extent caption = ExtentOf(frame, IsCaptionColour);
        const Extent fps = ExtentOf(frame, IsGrey);
        ASSERT_GT(caption.Count, 100) << dpi;
        ASSERT_GT(fps.Count, 100) << dpi;
        ExpectInside(g_app.captions.Area, caption, "caption pixels");
        RECT fpsRect = FpsRectIn(g_app.graphics.OverlayArea, dpi);
        fpsRect.left -= 1;  // a glyph's left bearing
        ExpectInside(fpsRect, fps, "frame-rate pixels");
        // The heights are inclusive, hence the +1.
        seen.push_back({dpi, caption.Bottom - caption.Top + 1, fps.Bottom - fps.Top + 1});
    }
    for (const Seen& s : seen) {
        // Each height is compared with the 96-dpi height. At 192 dpi the ratio must be 2.0 ± 0.12,
        // so a 30-pixel caption at 100% must measure between about 56.4 and 63.6 pixels.
        const double scale = s.Dpi / 96.0;
        EXPECT_NEAR(scale, static_cast<double>(s.Caption) / seen[0].Caption, 0.12)
            << s.Dpi << " dpi: caption " << s.Caption << " px tall against " << seen[0].Caption << " at 100%";
        EXPECT_NEAR(scale, static_cast<double>(s.Fps) / seen[0].Fps, 0.12)
            << s.Dpi << " dpi: frame-rate text " << s.Fps << " px tall against " << seen[0].Fps << " at 100%";
    }
}

TEST_F(OverlayOnDevice, EndOfFirstStartRoundPostsTheCommandAndRendersTwoMoreFrames)
{
    ASSERT_NO_FATAL_FAILURE(CreateDevice(false, true));
    // A message-only STATIC window gives the posted WM_COMMAND a queue to land in without showing
    // anything.
    HWND host = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, host);
    g_app.shell.HostWindow = host;
    g_app.settings.FirstStartTour = true;
    CameraTour& tour = g_app.tour;
    tour.MoveDuration = 8000;
    tour.TourMoving = true;
    tour.TourStopIndex = 0;
    tour.MoveTo = D3DXVECTOR3(0.0f, 1.0f, 17.0f);
    // With MoveDuration 8000 and the reference time 8001 ms back, the current tour move is already
    // 1 ms past its end when the frame runs.
    tour.TourReferenceTime = g_app.frame.FrameClock - 8001;

    // As the frame loop runs a frame.
    g_app.frame.FrameTime = 20;
    DrawFrame();
    // Finishing the first-start round asks for two extra frames on top of the one just counted.
    EXPECT_EQ(2u, tour.ExtraFramesDue);
    EXPECT_EQ(1u, g_app.frameRate.FrameCount);
    // Draws the due frames, each counted and presented in full, which leaves FrameCount at 3 and
    // ExtraFramesDue at 0.
    RenderRequestedTourFrames();
    EXPECT_EQ(0u, tour.ExtraFramesDue);
    EXPECT_EQ(3u, g_app.frameRate.FrameCount) << "two more frames, each counted";
    EXPECT_GT(ExtentOf(Frame(g_app.graphics.Device), IsGrey).Count, 100) << "and each a whole frame";

    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, host, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(IDM_FIRST_START_DONE), message.wParam);
    EXPECT_EQ(0, message.lParam);
    // PM_REMOVE took the first command off the queue, so a second match would mean it was posted
    // twice.
    EXPECT_FALSE(PeekMessageW(&message, host, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "posted once";
    DestroyWindow(host);
}

}  // namespace
