/*
 * Creates a paging-file-backed shared block the size of FrameCounts and publishes its name in an
 * environment variable, so programs this process starts later can write their counts into it. The
 * test reads those counts through the mapped view. Both waits read the counts while this thread's
 * messages are pumped.
 */
#include "tests/support/frame_counter.h"

#include "tests/support/process_harness.h"

FrameCounter::FrameCounter(const wchar_t* name)
{
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FrameCounts), name);
    if (mapping_ != nullptr)
        counts_ = static_cast<FrameCounts*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(FrameCounts)));
    SetEnvironmentVariableW(FrameCountsVariable, name);
}

FrameCounter::~FrameCounter()
{
    // The variable is cleared first, so no program started during teardown gets a name whose block
    // is going away.
    SetEnvironmentVariableW(FrameCountsVariable, nullptr);
    if (counts_ != nullptr)
        UnmapViewOfFile(counts_);
    if (mapping_ != nullptr)
        CloseHandle(mapping_);
}

LONG FrameCounter::PresentsOver(DWORD ms) const
{
    const LONG before = Presents();
    PumpMessagesFor(ms);
    return Presents() - before;
}

bool FrameCounter::WaitUntilStill(DWORD stillMs, DWORD timeoutMs, LONG framesMeanwhile) const
{
    LONG presents = Presents();
    LONG frames = Frames();
    DWORD since = GetTickCount();
    return PumpMessagesUntil(
        [&] {
            // Each new present restarts the still period and the frame tally. With stillMs 500, a
            // present at 400 ms moves the earliest success to 900 ms.
            if (Presents() != presents) {
                presents = Presents();
                frames = Frames();
                since = GetTickCount();
            }
            return GetTickCount() - since >= stillMs && Frames() - frames >= framesMeanwhile;
        },
        timeoutMs);
}
