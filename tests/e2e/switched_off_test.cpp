// The real program while switched off: asleep, yet answering at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "resources/program_messages.h"
#include "tests/support/frame_counter.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_paths.h"

namespace {

double MillisecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

TEST(SwitchedOff, SleepsUntilAMessageComesAnswersItAndResumesOnASecondStart)
{
    const FrameCounter counts(L"SkyvaneSwitchedOffCounts");
    ASSERT_TRUE(counts.Ready());
    const auto off = StartSwitchedOffFresh(L"switched-off");
    HWND host = off->Host;
    ASSERT_NE(nullptr, host);

    // A loop that looks for messages now and then wakes on its own, however
    // seldom; one that sleeps until a message comes wakes for each message
    // alone. Three quiet seconds, then eleven messages.
    const LONG quietFrom = counts.Wakes();
    PumpMessagesFor(3000);
    EXPECT_LE(counts.Wakes() - quietFrom, 1) << "woke in three seconds without a message";

    // Each sent message answered: the median far under the half second a
    // loop that looked only once a second would take (make bench gives the
    // time itself). The samples are spread over the period of any such
    // loop, and the median shrugs off a busy moment of the machine.
    std::vector<double> answers;
    for (int i = 0; i < 11; ++i) {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        DWORD_PTR result = 0;
        ASSERT_NE(0, SendMessageTimeoutW(host, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result));
        answers.push_back(MillisecondsSince(start));
        Sleep(23 + 7 * i);  // spacing between samples, not a wait for anything
    }
    std::sort(answers.begin(), answers.end());
    EXPECT_LT(answers[answers.size() / 2], 250.0) << "median time to answer a message while switched off";
    EXPECT_EQ(0, counts.Frames()) << "no frame run";
    EXPECT_EQ(SwitchedOffMarker, ScreenPixel(ScreenCorner())) << "and nothing drawn";

    // What a second start sends: the wallpaper comes back.
    DWORD_PTR result = 0;
    ASSERT_NE(0, SendMessageTimeoutW(host, WM_ANOTHER_INSTANCE, 0, 0, SMTO_NORMAL, 30000, &result));
    EXPECT_TRUE(WaitForScreenPixel(ScreenCorner(), RGB(210, 210, 210), 15000)) << "frames drawn after the resume";
    EXPECT_GT(counts.Presents(), 0) << "presented";
    EXPECT_EQ(0u, off->Program.ExitThroughMenu(15000));
    EXPECT_TRUE(off->Boxes.Seen().empty());
    ClearSkyvaneRegistry();
}

}  // namespace
