/*
 * Counts frames, presents and wakes into a FrameCounts block shared through a named file mapping,
 * which is looked up once and kept in a process-wide view; when no mapping is found, every count
 * does nothing.
 */
#include "app/frame_counts.h"

#include <mmsystem.h>

namespace {

// A test's window into the program, kept apart from the program's record:
// nothing of the program reads it.
struct CountsView {
    bool LookedFor = false;
    HANDLE Mapping = nullptr;
    FrameCounts* Counts = nullptr;
};
CountsView g_view;

FrameCounts* Counts()
{
    if (g_view.LookedFor)
        return g_view.Counts;
    // Set before the lookup, so a failed search is not repeated on every count until
    // CloseFrameCounts clears the view.
    g_view.LookedFor = true;
    wchar_t name[128] = {};
    const DWORD length = GetEnvironmentVariableW(FrameCountsVariable, name, 128);
    // Zero means the variable is unset; 128 or more is the size a longer name would need, so that
    // name is ignored.
    if (length == 0 || length >= 128)
        return nullptr;
    g_view.Mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (g_view.Mapping == nullptr)
        return nullptr;
    g_view.Counts = static_cast<FrameCounts*>(MapViewOfFile(g_view.Mapping, FILE_MAP_WRITE, 0, 0, sizeof(FrameCounts)));
    return g_view.Counts;
}

}  // namespace

void CountFrame()
{
    if (FrameCounts* counts = Counts())
        InterlockedIncrement(&counts->Frames);
}

void CountPresent()
{
    if (FrameCounts* counts = Counts()) {
        counts->LastPresentAt = timeGetTime();
        InterlockedIncrement(&counts->Presents);
    }
}

void CountWake()
{
    if (FrameCounts* counts = Counts())
        InterlockedIncrement(&counts->Wakes);
}

void CloseFrameCounts()
{
    if (g_view.Counts != nullptr)
        UnmapViewOfFile(g_view.Counts);
    if (g_view.Mapping != nullptr)
        CloseHandle(g_view.Mapping);
    g_view = CountsView();
}
