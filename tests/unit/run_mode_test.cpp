#include <gtest/gtest.h>

#include "app/run_mode.h"

namespace {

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
        EXPECT_EQ(c.Mode, RunModeFromArguments(c.Arguments)) << std::string(text.begin(), text.end());
    }
    EXPECT_EQ(RunMode::Normal, RunModeFromArguments(nullptr));
}

TEST(RunMode, OsGenerationFromTheMajorVersion)
{
    EXPECT_EQ(0, OsGenerationFromVersion(false, 10));
    EXPECT_EQ(1, OsGenerationFromVersion(true, 4));
    EXPECT_EQ(1, OsGenerationFromVersion(true, 5));
    EXPECT_EQ(2, OsGenerationFromVersion(true, 6));
    EXPECT_EQ(2, OsGenerationFromVersion(true, 10));
}

}  // namespace
