/*
 * Checks which crash dump names are picked for deletion beyond a kept count, and which command
 * lines start the guard.
 */
#include <gtest/gtest.h>

#include "app/crash_report.h"
#include "app/guard.h"

namespace {

TEST(CrashReports, OnlyTheTenNewestDumpsAreKept)
{
    std::vector<std::wstring> names;
    for (int day = 10; day <= 21; ++day)
        names.push_back(L"crash-202612" + std::to_wstring(day) + L"-120000-000-7.dmp");
    // With the first and last names swapped the list is unsorted; the two picked sort lowest, in
    // ascending order, and a list within the limit gives none.
    std::swap(names[0], names[11]);  // found in any order
    const std::vector<std::wstring> gone = DumpsBeyond(names, 10);
    ASSERT_EQ(2u, gone.size());
    EXPECT_EQ(L"crash-20261210-120000-000-7.dmp", gone[0]);
    EXPECT_EQ(L"crash-20261211-120000-000-7.dmp", gone[1]);
    EXPECT_TRUE(DumpsBeyond({L"crash-1.dmp", L"crash-2.dmp"}, 10).empty());
}

TEST(Guard, IsStartedOnlyByItsOwnSwitch)
{
    const struct {
        const wchar_t* Arguments;
        bool Guard;
    } cases[] = {
        {L"-guard 1234", true}, {L"-guard ", true}, {L"", false}, {L"-g 1234", false},
        {L"-z", false},         {L"/s", false},     {L"guard 1", false},
    };
    // Only a leading -guard counts, even with nothing after it; the message gives the argument's
    // length to tell the cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(c.Guard, IsGuardCommand(c.Arguments)) << static_cast<int>(wcslen(c.Arguments));
    EXPECT_FALSE(IsGuardCommand(nullptr));
}

}  // namespace
