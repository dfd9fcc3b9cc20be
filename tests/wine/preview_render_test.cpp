// Driftglass's preview drawn in this process into a box of this process, so
// that the frames can be read back: Wine shows nothing of a window drawn as
// the child of another process's window.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screensaver/driftglass_state.h"
#include "screensaver/preview_renderer.h"
#include "tests/support/driftglass_harness.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

const float Pi = 3.1415927f;
const float HalfPi = 1.5707964f;
// This is the preview's clear colour as 0xRRGGBB; it is matched exactly both at the frame's corner
// and in ModelShare.
const DWORD Background = 0x222222;
// The box's screen position, which the real-mouse test needs to aim the cursor into and out of the
// box.
const POINT BoxCorner = {300, 200};

struct BoxSize {
    int Width;
    int Height;
};
// A small box and a larger one; every size-dependent check runs on both.
const BoxSize Boxes[] = {{152, 112}, {480, 360}};

std::string Describe(const BoxSize& box)
{
    return std::to_string(box.Width) + "x" + std::to_string(box.Height);
}

// Pixels that differ by more than a little in any channel.
int DifferentPixels(const Frame& a, const Frame& b)
{
    // Walks a's dimensions, so b must be at least as large; the tests compare frames from the same
    // box. A pixel differs only when some channel moves by more than 8.
    int count = 0;
    for (UINT y = 0; y < a.Height(); ++y)
        for (UINT x = 0; x < a.Width(); ++x) {
            const DWORD p = a.At(x, y), q = b.At(x, y);
            if (std::abs(Red(p) - Red(q)) > 8 || std::abs(Green(p) - Green(q)) > 8 || std::abs(Blue(p) - Blue(q)) > 8)
                ++count;
        }
    return count;
}

// Counts pixels within the tolerance on every channel, so a tolerance of 0 means an exact match.
int PixelsOf(const Frame& frame, DWORD colour, int tolerance)
{
    int count = 0;
    for (UINT y = 0; y < frame.Height(); ++y)
        for (UINT x = 0; x < frame.Width(); ++x) {
            const DWORD p = frame.At(x, y);
            if (std::abs(Red(p) - Red(colour)) <= tolerance && std::abs(Green(p) - Green(colour)) <= tolerance &&
                std::abs(Blue(p) - Blue(colour)) <= tolerance)
                ++count;
        }
    return count;
}

// Keeps the frame last composed beside the test program, to be looked at.
void SaveFrameBesideTheTests(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file = path;
    // Keeps the executable's folder up to and including its last backslash. Without a backslash,
    // npos + 1 wraps to 0 and the name stands alone.
    file = file.substr(0, file.find_last_of(L'\\') + 1) + name;
    IDirect3DSurface9* back = nullptr;
    // Any failure to get the back buffer or to save it leaves no file and no error.
    if (SUCCEEDED(g_saver.preview.Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        D3DXSaveSurfaceToFileW(file.c_str(), D3DXIFF_BMP, back, nullptr, nullptr);
        back->Release();
    }
}

// Gives the share of pixels that are not exactly the background. In a 152x112 box (17024 pixels),
// 0.12 means about 2043 model pixels.
double ModelShare(const Frame& frame)
{
    const double all = static_cast<double>(frame.Width()) * frame.Height();
    return 1.0 - PixelsOf(frame, Background, 0) / all;
}

// As a timer callback, this ends the box while RunPreview's loop is running.
void CALLBACK DestroyBoxOnTimer(HWND box, UINT, UINT_PTR, DWORD)
{
    DestroyWindow(box);
}

class PreviewHere : public ::testing::Test {
protected:
    void SetUp() override
    {
        // g_saver is global, so each test clears it and points InstallFolder at a scratch copy of
        // the preview scene.
        g_saver = {};
        g_saver.Instance = GetModuleHandleW(nullptr);
        folder_ = MakeScratchFolder(L"preview-here");
        CopyPreviewScene(folder_);
        g_saver.InstallFolder = folder_;
    }
    void TearDown() override { Stop(); }

    // The run's WM_DESTROY posts the quit for its own loop; a run that a
    // test ends itself leaves it behind.
    static void DiscardQuit()
    {
        MSG message;
        // Drains every WM_QUIT left in this thread's queue so that the next run's loop does not
        // end at once.
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    bool Start(const BoxSize& size)
    {
        box_ = CreatePreviewBoxWindow(size.Width, size.Height, BoxCorner);
        return StartPreview(box_);
    }
    void Stop()
    {
        // The preview is ended before its parent box is destroyed. Because box_ is nulled, the
        // TearDown call after a test's own Stop only ends the preview and drains the queue.
        EndPreview();
        if (box_ != nullptr)
            DestroyWindow(box_);
        box_ = nullptr;
        DiscardQuit();
    }
    Frame Compose(DWORD now, const wchar_t* keepAs = nullptr)
    {
        // The frame is read back and optionally saved before presenting it.
        ComposePreviewFrame(now);
        Frame frame(g_saver.preview.Device);
        if (keepAs != nullptr)
            SaveFrameBesideTheTests(keepAs);
        PresentPreviewFrame();
        return frame;
    }
    void Press(LONG x, LONG y)
    {
        HWND preview = g_saver.preview.Window;
        SendMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    }
    // Runs the preview's own loop until `condition` holds.
    template <typename Condition> bool RunUntil(Condition condition, DWORD timeoutMs)
    {
        const DWORD start = GetTickCount();
        while (!condition()) {
            // Unsigned subtraction keeps the timeout right across a tick-count wraparound. The
            // loop also stops when PreviewStep reports that the preview ended.
            if (GetTickCount() - start >= timeoutMs || !PreviewStep())
                return false;
        }
        return true;
    }

    std::wstring folder_;
    HWND box_ = nullptr;
};

TEST_F(PreviewHere, FillsTheBoxWithItsChildWindow)
{
    for (const BoxSize& size : Boxes) {
        ASSERT_TRUE(Start(size)) << Describe(size);
        HWND child = FindPreviewChild(box_);
        ASSERT_NE(nullptr, child) << Describe(size);
        EXPECT_EQ(g_saver.preview.Window, child);
        RECT client = {};
        GetClientRect(child, &client);
        EXPECT_EQ(size.Width, client.right) << Describe(size);
        EXPECT_EQ(size.Height, client.bottom) << Describe(size);
        POINT origin = {0, 0};
        // The child's client origin mapped into the box lands at 0,0, so the child covers the box
        // exactly.
        MapWindowPoints(child, box_, &origin, 1);
        EXPECT_EQ(0, origin.x);
        EXPECT_EQ(0, origin.y);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        EXPECT_TRUE((style & WS_CHILD) && (style & WS_VISIBLE)) << std::hex << style;

        const std::wstring keepAs = L"driftglass-preview-" + std::to_wstring(size.Width) + L"x" +
                                    std::to_wstring(size.Height) + L".bmp";
        const Frame frame = Compose(1000, keepAs.c_str());
        ASSERT_TRUE(frame.Valid());
        EXPECT_EQ(static_cast<UINT>(size.Width), frame.Width());
        EXPECT_EQ(static_cast<UINT>(size.Height), frame.Height());
        EXPECT_EQ(Background, frame.Corner()) << "the background around the model";
        EXPECT_GT(ModelShare(frame), 0.12) << Describe(size) << ": the model reads at this size";
        EXPECT_LT(ModelShare(frame), 0.6) << Describe(size) << ": and fits in it";
        Stop();
    }
}

TEST_F(PreviewHere, ModelSpinsOnceEveryEightSeconds)
{
    for (const BoxSize& size : Boxes) {
        ASSERT_TRUE(Start(size)) << Describe(size);
        // The start is not a multiple of 8000, so the period check does not start at a turn
        // boundary.
        const DWORD t0 = 123457;
        const Frame first = Compose(t0);
        for (DWORD later : {1000u, 2000u, 4000u, 6000u, 7000u}) {
            const Frame frame = Compose(t0 + later);
            // At least 1% of the box's pixels must change, which is 170 pixels in the small box.
            EXPECT_GT(DifferentPixels(first, frame), size.Width * size.Height / 100)
                << Describe(size) << ": " << later << " ms later the model has turned";
        }
        // A full 8000 ms period brings back a pixel-identical frame.
        EXPECT_EQ(0, DifferentPixels(first, Compose(t0 + 8000))) << Describe(size) << ": one turn later";
        EXPECT_EQ(0, DifferentPixels(first, Compose(t0 + 3 * 8000))) << Describe(size) << ": three turns later";
        Stop();
    }
}

TEST_F(PreviewHere, DragTurnsTheModelByTheCursorsPlace)
{
    // Yaw is Pi*X/width - Pi/2 and roll is Pi*Y/width - Pi/2, both divided by the width. For
    // example, X = 76 in a 152-wide box gives Pi/2 - Pi/2 = 0. A point outside the box such as X =
    // -4 still maps linearly, past -Pi/2.
    const struct {
        BoxSize Box;
        LONG X, Y;
        float Yaw, Roll;
    } cases[] = {
        {{152, 112}, 0, 0, -HalfPi, -HalfPi},
        {{152, 112}, 76, 0, 0.0f, -HalfPi},
        {{152, 112}, 151, 56, Pi * 151 / 152 - HalfPi, Pi * 56 / 152 - HalfPi},
        {{152, 112}, 0, 111, -HalfPi, Pi * 111 / 152 - HalfPi},
        {{152, 112}, -4, 20, Pi * -4 / 152 - HalfPi, Pi * 20 / 152 - HalfPi},
        {{480, 360}, 0, 0, -HalfPi, -HalfPi},
        {{480, 360}, 240, 180, 0.0f, Pi * 180 / 480 - HalfPi},
        {{480, 360}, 479, 359, Pi * 479 / 480 - HalfPi, Pi * 359 / 480 - HalfPi},
    };
    for (const auto& c : cases) {
        const std::string where = Describe(c.Box) + " at " + std::to_string(c.X) + "," + std::to_string(c.Y);
        ASSERT_TRUE(Start(c.Box)) << where;
        Press(c.X, c.Y);
        const Frame held = Compose(5000);
        EXPECT_NEAR(c.Yaw, g_saver.preview.Yaw, 1e-5) << where;
        EXPECT_NEAR(c.Roll, g_saver.preview.Roll, 1e-5) << where;
        // While the button is held the model ignores the clock, so frames at 5000 and 7500 ms
        // match.
        EXPECT_EQ(0, DifferentPixels(held, Compose(7500))) << where << ": held still while the clock runs";
        Stop();
    }
}

TEST_F(PreviewHere, AMoveWithoutTheButtonOrAClickWithoutAMoveTurnsNothing)
{
    ASSERT_TRUE(Start(Boxes[0]));
    HWND preview = g_saver.preview.Window;
    SendMessageW(preview, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    Compose(2000);
    // At 2000 ms the clock's spin is 2*Pi*2000/8000 = Pi/2.
    EXPECT_NEAR(Pi / 2, g_saver.preview.Yaw, 1e-5) << "the clock's spin";
    EXPECT_EQ(0.0f, g_saver.preview.Roll);
    SendMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    Compose(4000);
    // After a press with no move, the 4000 ms frame keeps the clock's spin of Pi.
    EXPECT_NEAR(Pi, g_saver.preview.Yaw, 1e-5);
    EXPECT_EQ(0.0f, g_saver.preview.Roll);
}

// With the real mouse, moved and pressed on the Windows side.
TEST_F(PreviewHere, RollStaysAfterTheReleaseUntilTheCursorLeavesTheBox)
{
    const BoxSize size = Boxes[1];
    ASSERT_TRUE(Start(size));
    SetForegroundWindow(box_);
    PreviewState& preview = g_saver.preview;
    const POINT pressAt = {BoxCorner.x + 100, BoxCorner.y + 60};
    const POINT dragTo = {BoxCorner.x + 360, BoxCorner.y + 40};
    ASSERT_TRUE(MoveCursorTo(pressAt, 3000));
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return preview.LeftDown; }, 5000)) << "the press reached the preview";
    ASSERT_TRUE(MoveCursorTo(dragTo, 3000));
    MoveMouseBy(0, 0);
    // Y = 40 in a 480-wide box gives Pi/12 - Pi/2, about -1.309. It is computed in double so that
    // it matches the preview's value within 1e-5.
    const float dragRoll = static_cast<float>(static_cast<double>(Pi) * 40 / size.Width - HalfPi);
    ASSERT_TRUE(RunUntil([&] { return preview.DragActive && std::fabs(preview.Roll - dragRoll) < 1e-5f; }, 5000))
        << "roll " << preview.Roll << ", drag " << preview.DragX << "," << preview.DragY;
    // X = 360 gives Pi*0.75 - Pi/2 = Pi/4.
    EXPECT_NEAR(Pi * 360 / size.Width - HalfPi, preview.Yaw, 1e-5);

    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return !preview.LeftDown; }, 5000)) << "the release reached the preview";
    const DWORD first = preview.FrameCount;
    // Waiting ten frames after the release shows that the roll persists rather than holding for a
    // single frame.
    ASSERT_TRUE(RunUntil([&] { return preview.FrameCount >= first + 10; }, 5000));
    EXPECT_NEAR(dragRoll, preview.Roll, 1e-5) << "the roll of the drag stays";
    Compose(6000);
    // At 6000 ms the clock gives 2*Pi*6000/8000 = 3*Pi/2, so the yaw is back under the clock while
    // the roll stays.
    EXPECT_NEAR(3 * Pi / 2, preview.Yaw, 1e-5) << "while the model spins with the clock again";

    // This point is 40 pixels past the box's bottom-right corner, outside it.
    ASSERT_TRUE(MoveCursorTo({BoxCorner.x + size.Width + 40, BoxCorner.y + size.Height + 40}, 3000));
    MoveMouseBy(0, 0);
    EXPECT_TRUE(RunUntil([&] { return preview.Roll == 0.0f; }, 5000)) << "leaving the box levels the model";
    EXPECT_FALSE(preview.DragActive);
}

TEST_F(PreviewHere, FramesLastAtLeast20msAndTheBoxsEndEndsTheRunWithItsCleanUp)
{
    box_ = CreatePreviewBoxWindow(Boxes[0].Width, Boxes[0].Height, BoxCorner);
    // The box goes away by itself after a while, as the settings close.
    SetTimer(box_, 1, 1500, DestroyBoxOnTimer);
    const DWORD start = timeGetTime();
    // Blocks until the box is gone, then releases everything, as the nulls checked below show.
    RunPreview(box_);
    const DWORD elapsed = timeGetTime() - start;
    const PreviewState& preview = g_saver.preview;
    EXPECT_FALSE(IsWindow(box_));
    box_ = nullptr;
    EXPECT_GE(elapsed, 1400u) << "the run lasted as long as its box";
    EXPECT_LT(elapsed, 10000u);
    EXPECT_GE(preview.FrameCount, 10u) << "frames were drawn";
    // Frames of at least 20 ms allow at most elapsed/20 + 1 frames. A 1500 ms run allows at most
    // 76.
    EXPECT_LE(preview.FrameCount, elapsed / 20 + 1) << "no frame shorter than 20 ms over " << elapsed << " ms";
    EXPECT_GE(preview.FrameStart - start, 1000u) << "the last frame was drawn late in the run";
    // The yaw depends only on the clock, as 2*Pi times the fraction of the current 8000 ms turn.
    EXPECT_NEAR(2 * Pi * (preview.FrameStart % 8000) / 8000, preview.Yaw, 1e-4) << "turned by the clock";
    EXPECT_EQ(nullptr, preview.Mesh);
    EXPECT_EQ(nullptr, preview.Device);
    EXPECT_EQ(nullptr, preview.Direct3D);
    EXPECT_EQ(nullptr, preview.Materials);
    EXPECT_EQ(nullptr, preview.Textures);
    EXPECT_EQ(nullptr, preview.Window);
}

TEST_F(PreviewHere, WithoutAUsableSceneNothingIsShownAndAllIsReleased)
{
    const struct {
        const char* Name;
        const char* Content;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not a mesh", "xof 0303txt 0032\r\nMesh Broken {\r\n 3;\r\n 0.0;0.0;"},
        {"not .x at all", "<html>not a model</html>"},
    };
    const std::wstring scene = folder_ + L"\\ScrSsc\\SKVScrSScene.skv";
    for (const auto& c : cases) {
        // Each case starts with the scene deleted; the "missing" case writes nothing back.
        DeleteFileW(scene.c_str());
        if (c.Content != nullptr)
            WriteTextFile(scene, c.Content);
        box_ = CreatePreviewBoxWindow(Boxes[0].Width, Boxes[0].Height, BoxCorner);
        RunPreview(box_);
        const PreviewState& preview = g_saver.preview;
        // A failed start must leave no child window and no Direct3D objects, with no frame drawn.
        EXPECT_EQ(nullptr, FindPreviewChild(box_)) << c.Name << ": the preview window is gone";
        EXPECT_EQ(0u, preview.FrameCount) << c.Name;
        EXPECT_EQ(nullptr, preview.Mesh) << c.Name;
        EXPECT_EQ(nullptr, preview.Device) << c.Name;
        EXPECT_EQ(nullptr, preview.Direct3D) << c.Name;
        EXPECT_TRUE(IsWindow(box_)) << c.Name << ": the box is left alone";
        Stop();
    }
}

TEST_F(PreviewHere, AMissingTextureLeavesItsSubsetFlatInItsMaterialColour)
{
    ASSERT_TRUE(Start(Boxes[1]));
    const Frame textured = Compose(2500);
    // The shipped scene must have at least two materials, all textured, so that losing one texture
    // leaves other subsets to compare with.
    ASSERT_GE(g_saver.preview.MaterialCount, 2u);
    for (DWORD i = 0; i < g_saver.preview.MaterialCount; ++i)
        ASSERT_NE(nullptr, g_saver.preview.Textures[i]) << "material " << i << " of the shipped scene";
    Stop();

    ASSERT_TRUE(DeleteFileW((folder_ + L"\\ScrSsc\\driftglass_rock.png").c_str()));
    ASSERT_TRUE(Start(Boxes[1]));
    const PreviewState& preview = g_saver.preview;
    int untextured = -1;
    for (DWORD i = 0; i < preview.MaterialCount; ++i) {
        if (preview.Textures[i] == nullptr) {
            // Deleting the rock texture must empty exactly one material's texture slot.
            EXPECT_EQ(-1, untextured) << "only one subset lost its texture";
            untextured = static_cast<int>(i);
        }
    }
    ASSERT_NE(-1, untextured);
    // Lit by the white ambient light alone, with ambient set to diffuse.
    const D3DMATERIAL9& material = preview.Materials[untextured];
    auto channel = [](float diffuse, float emissive) {
        // Diffuse plus emissive is clamped to 1 and scaled to a byte. For example, 0.6 + 0.1 gives
        // 0.7 * 255 = 178.5, which rounds to 179.
        return static_cast<DWORD>(std::lround(std::fmin(1.0f, diffuse + emissive) * 255.0f));
    };
    // The channels are packed as 0xRRGGBB to match the Red/Green/Blue helpers used by PixelsOf.
    const DWORD flat = (channel(material.Diffuse.r, material.Emissive.r) << 16) |
                       (channel(material.Diffuse.g, material.Emissive.g) << 8) |
                       channel(material.Diffuse.b, material.Emissive.b);
    const Frame untexturedFrame = Compose(2500);
    const double all = static_cast<double>(untexturedFrame.Width()) * untexturedFrame.Height();
    EXPECT_GT(PixelsOf(untexturedFrame, flat, 2) / all, 0.05) << "the rock drawn flat in " << std::hex << flat;
    // The same flat colour covering under 1% of the textured frame shows that it comes from losing
    // the texture.
    EXPECT_LT(PixelsOf(textured, flat, 2) / all, 0.01) << "but shaded by its texture when it has one";
    EXPECT_GT(ModelShare(untexturedFrame), 0.12) << "the rest of the model is still drawn";
}

}  // namespace
