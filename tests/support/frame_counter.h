// The frame-count mapping a program started after it counts its frames and
// presents into (SKYVANE_FRAME_COUNTS), seen from the test.
#pragma once
#include <windows.h>

#include "app/frame_counts.h"

class FrameCounter {
public:
    // Makes the mapping `name` and names it to the programs this process
    // starts from now on, until the counter ends.
    explicit FrameCounter(const wchar_t* name);
    ~FrameCounter();
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    bool Ready() const { return counts_ != nullptr; }
    LONG Frames() const { return counts_->Frames; }
    LONG Presents() const { return counts_->Presents; }
    DWORD LastPresentAt() const { return counts_->LastPresentAt; }
    // Times the program's thread woke from its wait.
    LONG Wakes() const { return counts_->Wakes; }

    // Presents in the next `ms`, this thread's messages answered meanwhile.
    LONG PresentsOver(DWORD ms) const;
    // Until no present has come for `stillMs` and the program's frame loop
    // went round at least `framesMeanwhile` times in that while (it wakes
    // about once a second when nothing moves), so that the picture stands
    // still and not the program, held up mid-transition. This thread's
    // messages are answered meanwhile.
    bool WaitUntilStill(DWORD stillMs, DWORD timeoutMs, LONG framesMeanwhile = 0) const;

private:
    HANDLE mapping_ = nullptr;
    FrameCounts* counts_ = nullptr;
};
