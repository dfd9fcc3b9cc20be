#pragma once
#include <windows.h>

// How the preview's model is turned, from plain values.
struct PreviewAngles {
    float Yaw;   // about the vertical axis
    float Roll;  // about the axis that points out of the box's left edge
};

// One full turn about the vertical axis every 8000 ms of the clock.
float SpinYaw(DWORD now);

// A drag turns the model by the cursor's place in the box: -pi/2 at the left
// and top edges, both measured against the box's width.
PreviewAngles DragAngles(LONG x, LONG y, LONG width);

// The angles of a frame at `now`: the drag's while one is under way,
// otherwise the clock's spin with the roll left as it was.
PreviewAngles FrameAngles(bool dragging, LONG x, LONG y, LONG width, DWORD now, float roll);

// Frames last at least 20 ms: how long to sleep after one that took `frameMs`.
DWORD FrameRest(DWORD frameMs);
