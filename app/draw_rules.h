// When a frame is drawn, and how long the loop may sleep when none is: pure
// rules over plain values. The frame loop gathers the values from the
// program's state and carries the answer out.
#pragma once
#include <windows.h>
#include <d3d9types.h>

// What a picture on the screen shows, as far as the program decides it.
struct PictureFacts {
    D3DMATRIX View;        // camera position, target and eye angles
    D3DMATRIX Projection;  // field of view and zoom, the display's aspect
    D3DVECTOR Light;       // the scene light, which follows the camera
    bool CaptionShown;
    DWORD CaptionShownAt;  // which showing of a caption it is
    DWORD FillMode;        // the mesh mode's look
    DWORD SourceBlend;
    DWORD DestinationBlend;
    bool FpsShown;
    bool FadeShown;        // the old wallpaper falling away over it
    const void* Device;    // the device that drew it
    unsigned ViewsLaidOut; // which layout of the monitors' views
};

// One frame's situation.
struct FrameFacts {
    PictureFacts Now;        // after this frame's step
    PictureFacts Presented;  // the last picture presented
    bool Resting;            // a rest condition holds
    bool SceneRenewed;       // a new wallpaper, device or window since the last present
    bool RepaintAsked;       // the system asked for the picture again
    bool TourMoving;
    bool CaptionDue;         // the caption's time is over: this frame shows it for the last time
    bool OptionsOpen;        // what the options dialog changes shows at once
};

enum class FrameDraw {
    Nothing,       // the screen holds this picture already
    Draw,          // the picture changed
    PresentAgain,  // the same picture, for a screen that lost it
};

FrameDraw DecideFrameDraw(const FrameFacts& facts);

bool SamePicture(const PictureFacts& a, const PictureFacts& b);

// A time the loop has to wake for: the rule it serves fires once more than
// `Limit` ms have passed since `Since`.
struct FrameTimer {
    bool Set;
    DWORD Since;
    DWORD Limit;
};

// Milliseconds from `now` until the first of the timers fires (0: one is
// due now); INFINITE when none is set.
DWORD TimeToFirstTimer(const FrameTimer* timers, size_t count, DWORD now);

// Minutes of a setting as a timer's limit, with the rules' own rounding: a
// negative or empty interval is always due, one too long for the clock never.
FrameTimer MinutesTimer(bool set, DWORD since, double minutes);
