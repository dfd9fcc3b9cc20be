/*
 * Renders the square test scene through the program's own device creation, scene loading, frame
 * step and drawing code onto a window the test owns, then measures where the non-background pixels
 * land. SquareOnWindow writes the scene once into the "views" scratch folder at construction. Each
 * FrameOn or FrameOnRootWindow first releases the previous device and window, resets the global
 * program state, sets the layout and optional caption, creates the device, loads the scene, faces
 * the camera, steps and draws one frame, and returns a Frame built from the device. SceneBounds
 * boxes the pixels that differ from SquareBackground, and ExpectSquareCentredIn checks that box's
 * centre and aspect ratio.
 */
#include "tests/support/view_frames.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/skyvane_state.h"
#include "render/frame_step.h"
#include "render/graphics_device.h"
#include "render/orbit_camera.h"
#include "render/scene_drawing.h"
#include "tests/support/program_in_process.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

// Pixels equal to the background never widen the box, so a frame without the scene keeps Left at
// LONG_MAX and Right at -1, and Empty() holds. Pixels in columns 10..19 give Left 10, Right 19,
// Width 10 and CentreX 15.
PixelBounds SceneBounds(const Frame& frame, const RECT& area)
{
    PixelBounds b;
    const LONG bottom = std::min(area.bottom, static_cast<LONG>(frame.Height()));
    const LONG right = std::min(area.right, static_cast<LONG>(frame.Width()));
    for (LONG y = std::max(area.top, 0L); y < bottom; ++y)
        for (LONG x = std::max(area.left, 0L); x < right; ++x)
            if (frame.At(static_cast<UINT>(x), static_cast<UINT>(y)) != SquareBackground) {
                b.Left = std::min(b.Left, x);
                b.Right = std::max(b.Right, x);
                b.Top = std::min(b.Top, y);
                b.Bottom = std::max(b.Bottom, y);
            }
    return b;
}

PixelBounds SceneBounds(const Frame& frame, LONG fromX, LONG toX)
{
    return SceneBounds(frame, {fromX, 0, toX, static_cast<LONG>(frame.Height())});
}

void ExpectSquareCentredIn(const Frame& frame, const RECT& area, const char* where)
{
    // Only the area's columns bound the search; rows span the whole frame height, so the vertical
    // centre is found over every row.
    const PixelBounds square = SceneBounds(frame, area.left, area.right);
    ASSERT_FALSE(square.Empty()) << where << ": no scene";
    // The centre may be off by up to 2 pixels, and width over height by up to 3%.
    EXPECT_NEAR((area.left + area.right) / 2.0, square.CentreX(), 2.0) << where;
    EXPECT_NEAR((area.top + area.bottom) / 2.0, square.CentreY(), 2.0) << where;
    EXPECT_NEAR(1.0, square.Width() / square.Height(), 0.03) << where << ": round stays round";
}

static const wchar_t DrawWindowClass[] = L"SkyvaneViewProbe";

static HWND MakeDrawWindow(const RECT& r)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = DrawWindowClass;
    // Registering again fails once the class exists; the result is ignored, so later windows reuse
    // the first registration.
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, DrawWindowClass, L"", WS_POPUP, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

std::wstring WriteSquareScene(const wchar_t* folderName)
{
    const std::wstring folder = MakeScratchFolder(folderName);
    const std::wstring mesh = folder + L"\\Square.skvw";
    WriteTextFile(mesh, CubeMeshText({{0.9f, 0.2f, 0.1f, ""}}));
    // This background matches the blue of SquareBackground that the bounds search ignores.
    WriteTextFile(folder + L"\\wp_data.ini", "[FONCOLOR]\nR=0\nG=0\nB=255\n");
    return mesh;
}

void FaceTheSquare()
{
    SetOrbitCamera(g_app.camera, 8.0f, 0.0f, 0.0f);
}

SquareOnWindow::SquareOnWindow()
{
    // The state is reset before the scene is written, so the scratch folder is made under default
    // settings.
    ResetSkyvaneState();
    mesh_ = WriteSquareScene(L"views");
}

SquareOnWindow::~SquareOnWindow()
{
    Close();
}

void SquareOnWindow::Close()
{
    // The device is released before the window it drew on is destroyed.
    ReleaseProgramGraphics(false);
    if (window_ != nullptr)
        DestroyWindow(window_);
    window_ = nullptr;
}

Frame SquareOnWindow::FrameOn(const RECT& rect, MonitorLayoutSetting layout, const wchar_t* caption)
{
    Close();
    window_ = MakeDrawWindow(rect);
    EXPECT_NE(nullptr, window_);
    return FrameOnWindow(window_, layout, caption);
}

Frame SquareOnWindow::FrameOnRootWindow()
{
    Close();
    // Close has already set window_ to null, so the desktop window handed over here is never
    // destroyed.
    return FrameOnWindow(GetDesktopWindow(), MonitorLayoutSetting::PerMonitor, nullptr);
}

Frame SquareOnWindow::FrameOnWindow(HWND window, MonitorLayoutSetting layout, const wchar_t* caption)
{
    // The reset comes again on every frame, so no setting from an earlier frame reaches this one.
    ResetSkyvaneState();
    g_app.desktop.RootDesktopWindow = GetDesktopWindow();
    g_app.settings.GraphicsQuality = 1;
    g_app.settings.MonitorLayout = layout;
    if (caption != nullptr) {
        g_app.settings.UseCaptions = true;
        g_app.settings.ShowFPS = true;
        // lstrcpynW keeps at most 31 characters for the font and, below, 127 for the caption, each
        // with its terminating null.
        lstrcpynW(g_app.settings.FontCaptions, L"Arial", 32);
        g_app.settings.FontSize = 40;
        g_app.settings.FontColor = 0xFF20E040;
        lstrcpynW(g_app.tour.CaptionText, caption, 128);
        g_app.tour.CaptionVisible = true;
    }
    RenderParts parts = ProgramRender();
    // Device and scene failures are reported through EXPECT, but the frame is still stepped, drawn
    // and returned.
    EXPECT_EQ(S_OK, CreateGraphicsDevice(parts, {window, g_app.shell.HostWindow, window, false}));
    EXPECT_EQ(S_OK, LoadProgramScene(mesh_.c_str()));
    FaceTheSquare();
    g_app.frame.FrameTime = 20;
    AdvanceFrame(parts, ProgramFrame());
    DrawPicture(parts);
    return Frame(g_app.graphics.Device);
}
