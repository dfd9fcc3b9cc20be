// What tests that watch the program from another process count: when the
// environment variable SKYVANE_FRAME_COUNTS names a file mapping the test
// made, the frame loop counts there every frame it runs and every picture
// it presents. Without the variable nothing is counted.
#pragma once
#include <windows.h>

static const wchar_t FrameCountsVariable[] = L"SKYVANE_FRAME_COUNTS";

struct FrameCounts {
    volatile LONG Frames;
    volatile LONG Presents;
    volatile DWORD LastPresentAt;  // timeGetTime() of the last present
};

void CountFrame();
void CountPresent();
// Lets go of the mapping; the next count looks for it again.
void CloseFrameCounts();
