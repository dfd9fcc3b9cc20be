/*
 * Checks three startup decisions against tables of inputs: the run mode from the command line's
 * second character, an OS generation number from whether the version was read and its major
 * version, and whether the system spans wallpaper from major and minor numbers. Each case's inputs
 * are printed when it fails.
 */
#include <gtest/gtest.h>

#include "app/run_mode.h"

namespace {

// Lowercase 'a', 'z' and 's' choose the mode whatever the first character is. Uppercase 'S' gives
// Normal, and so does anything shorter than two characters.
TEST(RunMode, OnlyTheSecondCharacterCounts)
{
    const struct {
        const wchar_t* Arguments;
        RunMode Mode;
    } cases[] = {
        {L"", RunMode::Normal},
        {L"a", RunMode::Normal},
        {L"z", RunMode::Normal},
        {L"-a", RunMode::Autostart},
        {L"/a", RunMode::Autostart},
        {L"xa", RunMode::Autostart},
        {L"-abc", RunMode::Autostart},
        {L"-z", RunMode::AutostartShutdown},
        {L"/s", RunMode::ScreenSaver},
        {L"/S", RunMode::Normal},
        {L"-x", RunMode::Normal},
        {L"  ", RunMode::Normal},
    };
    for (const auto& c : cases) {
        const std::wstring text = c.Arguments;
        // The wide text is narrowed character by character, only for the failure message.
        EXPECT_EQ(c.Mode, RunModeFromArguments(c.Arguments)) << std::string(text.begin(), text.end());
    }
    EXPECT_EQ(RunMode::Normal, RunModeFromArguments(nullptr));
}

TEST(RunMode, OsGenerationFromTheMajorVersion)
{
    // When the first argument is false the result is 0 whatever the major version. Otherwise 4 and
    // 5 give 1, and 6 and above give 2.
    EXPECT_EQ(0, OsGenerationFromVersion(false, 10));
    EXPECT_EQ(1, OsGenerationFromVersion(true, 4));
    EXPECT_EQ(1, OsGenerationFromVersion(true, 5));
    EXPECT_EQ(2, OsGenerationFromVersion(true, 6));
    EXPECT_EQ(2, OsGenerationFromVersion(true, 10));
}

TEST(RunMode, WallpaperSpansFromWindows8On)
{
    // Spanning starts at 6.2; if the version was not read, the result is false.
    const struct {
        bool Read;
        DWORD Major, Minor;
        bool Spans;
    } cases[] = {
        {true, 5, 1, false}, {true, 6, 0, false}, {true, 6, 1, false}, {true, 6, 2, true},
        {true, 6, 3, true},  {true, 10, 0, true}, {false, 10, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Spans, SystemSpansWallpaper(c.Read, c.Major, c.Minor)) << c.Major << "." << c.Minor;
}

}  // namespace
