// What tests and the benchmark watch from another process: when the
// environment variable SKYVANE_FRAME_COUNTS names a file mapping they made,
// the frame loop counts there every frame it runs, every picture it
// presents and every time its thread wakes from its wait. Without the
// variable nothing is counted.
#pragma once
#include <windows.h>

static const wchar_t FrameCountsVariable[] = L"SKYVANE_FRAME_COUNTS";

struct FrameCounts {
    volatile LONG Frames;
    volatile LONG Presents;
    volatile DWORD LastPresentAt;  // timeGetTime() of the last present
    volatile LONG Wakes;
};

void CountFrame();
void CountPresent();
void CountWake();
// Lets go of the mapping; the next count looks for it again.
void CloseFrameCounts();
