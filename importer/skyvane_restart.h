// Showing a new wallpaper in a Skyvane that is running: it is ended through
// its own exit command, which saves its settings, then the new wallpaper is
// made the one it starts with, and it is started again.
#pragma once
#include <string>

enum class SkyvaneRestart {
    NotRunning,
    Restarted,
    DidNotEnd,     // it did not end within the time given
    DidNotStart,
};

SkyvaneRestart ShowInRunningSkyvane(const std::wstring& meshPath, unsigned long waitMs);
