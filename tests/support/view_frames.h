// Frames drawn by the program's own code on a window of the test's own,
// for checking where and in what shape the views put the scene.
#pragma once
#include <windows.h>
#include <climits>
#include <string>

#include "settings/app_settings.h"
#include "tests/support/frame_pixels.h"

// The background of the square scene: blue.
static const DWORD SquareBackground = 0x0000FF;

// The bounds of the pixels in columns [fromX, toX) of a frame that are not
// the square scene's background.
struct PixelBounds {
    LONG Left = LONG_MAX, Top = LONG_MAX, Right = -1, Bottom = -1;
    bool Empty() const { return Right < Left; }
    double Width() const { return Right - Left + 1; }
    double Height() const { return Bottom - Top + 1; }
    double CentreX() const { return (Left + Right + 1) / 2.0; }
    double CentreY() const { return (Top + Bottom + 1) / 2.0; }
};
PixelBounds SceneBounds(const Frame& frame, LONG fromX, LONG toX);
// The same within `area` of the frame (clipped to the frame).
PixelBounds SceneBounds(const Frame& frame, const RECT& area);

// The square scene in `area` (back-buffer pixels) is centred there and
// square: drawn with a view of the area's own shape.
void ExpectSquareCentredIn(const Frame& frame, const RECT& area, const char* where);

// Writes the square scene (a cube on the blue background) into a scratch
// folder of that name; returns the wallpaper's path.
std::wstring WriteSquareScene(const wchar_t* folderName);

// Puts the orbit camera where the cube is seen face on, a square centred
// in every view.
void FaceTheSquare();

// A cube seen face on from the orbit camera: a square on the screen, which
// stays square only when a view's projection has the view's own shape.
// Each frame goes on a new popup window covering `rect` (screen
// coordinates) with a new device of the program's own making; the
// program's state is reset first and the device released at the end.
class SquareOnWindow {
public:
    SquareOnWindow();
    ~SquareOnWindow();
    // With a caption, it shows in green (0x20E040) and the frame-rate text
    // in grey over the scene.
    Frame FrameOn(const RECT& rect, MonitorLayoutSetting layout, const wchar_t* caption = nullptr);
    // The same on the root desktop window, as the classic layer draws.
    Frame FrameOnRootWindow();

private:
    void Close();
    Frame FrameOnWindow(HWND window, MonitorLayoutSetting layout, const wchar_t* caption);
    HWND window_ = nullptr;
    std::wstring mesh_;
};
