#pragma once
#include <windows.h>
#include <string>

// The user's documents folder, and the snapshot the program leaves there.
std::wstring DocumentsFolder();
std::wstring SnapshotPath();

// Sets the session's desktop colour (other processes see it when they start).
void SetDesktopColour(COLORREF colour);

// Polls `condition` until it holds or `timeoutMs` have passed.
template <typename Condition> bool WaitFor(Condition condition, DWORD timeoutMs, DWORD pollMs = 5)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(pollMs);
    }
    return true;
}
