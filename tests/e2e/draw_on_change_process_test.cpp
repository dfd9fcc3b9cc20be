// The real program draws only when its picture changes: its frames and
// presents counted through the frame-count mapping it opens when told to,
// the cursor moved through the system's input queue as a mouse moves it.
// A test program of its own, so that it has a fresh desktop process: seen
// under Wine, once the first-start tour's test has run in a session, no
// program's DirectInput hears of a mouse move until the session's desktop
// process (explorer) ends, and these tests wait for that notice.
#include <windows.h>
#include <gtest/gtest.h>

#include <mmsystem.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame_counts.h"
#include "tests/support/desktop_session.h"
#include "tests/support/frame_counter.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

// When the program's state was made, on timeGetTime's clock: as the
// process began (its clocks start as it loads).
DWORD ProcessStartedAt(HANDLE process)
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const DWORD age = static_cast<DWORD>((ticks(now) - ticks(created)) / 10000);
    return timeGetTime() - age;
}

class DrawOnChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        ASSERT_TRUE(counts_.Ready());
        // The cursor rests away from the edges, where it would turn the camera.
        centre_ = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
        ASSERT_TRUE(MoveCursorTo(centre_, 5000));
    }
    void TearDown() override
    {
        if (program_.Running() && program_.ExitThroughMenu(15000) != 0)
            program_.Kill();
        EXPECT_TRUE(boxes_.Seen().empty());
        ClearSkyvaneRegistry();
    }
    void Start(const wchar_t* name)
    {
        const std::wstring folder = MakeInstallFolder(name, {{L"cube.skvw", L"Cube.skvw"}});
        ASSERT_TRUE(program_.Start(folder + L"\\Skyvane.exe", folder, L""));
        boxes_.WatchProcess(program_.Id());
        ASSERT_TRUE(program_.WaitUntilStarted(30000));
    }

    FrameCounter counts_{L"SkyvaneTestFrameCounts"};
    SkyvaneProcess program_;
    MessageBoxWatcher boxes_{static_cast<DWORD>(-1)};
    POINT centre_ = {};
};

// Frames run and presented over the next `count` frames of the loop. A loop
// that wakes only for its once-a-second timers takes about `count` seconds.
struct FrameStretch {
    bool Came = false;
    LONG Frames = 0;
    LONG Presents = 0;
};

FrameStretch NextFrames(const FrameCounter& counts, LONG count, DWORD timeoutMs)
{
    const LONG frames = counts.Frames(), presents = counts.Presents();
    FrameStretch stretch;
    stretch.Came = WaitFor([&] { return counts.Frames() - frames >= count; }, timeoutMs, 5);
    stretch.Frames = counts.Frames() - frames;
    stretch.Presents = counts.Presents() - presents;
    return stretch;
}

TEST_F(DrawOnChange, StillPictureIsNotDrawnUntilTheCursorMovesIt)
{
    // The camera follows the cursor; no tour.
    SetRegistryText(OptionsKey, L"CursorRotate", L"1");
    SetRegistryText(OptionsKey, L"ChangeCamPos", L"n");
    ASSERT_NO_FATAL_FAILURE(Start(L"draw-on-change"));
    // A slow machine may take longer than the stillness below to make its
    // device: the first picture comes first.
    ASSERT_TRUE(WaitFor([&] { return counts_.Presents() > 0; }, 30000, 20)) << "the scene was drawn";
    ASSERT_TRUE(counts_.WaitUntilStill(1000, 30000)) << "the start's frames come to an end";

    LONG presents = counts_.Presents();
    const LONG frames = counts_.Frames();
    EXPECT_FALSE(WaitFor([&] { return counts_.Presents() != presents; }, 10000, 20))
        << "no frame presented in ten still seconds";
    EXPECT_LE(counts_.Frames() - frames, 15) << "about one wake a second, for the cover check";

    // Moves of the mouse, as its driver makes them, each drawn; after each
    // the picture stands still again. A loop that slept through the mouse's
    // event would draw a move at its next once-a-second wake, on average half
    // a second later; the median of nine shrugs off a busy moment of the
    // machine. (make bench gives the time itself.)
    std::vector<DWORD> delays;
    for (int move = 0; move < 9; ++move) {
        presents = counts_.Presents();
        const DWORD movedAt = timeGetTime();
        mouse_event(MOUSEEVENTF_MOVE, move % 2 == 0 ? 40 : -40, 0, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return counts_.Presents() != presents; }, 5000, 1)) << "move " << move << " drawn";
        delays.push_back(counts_.LastPresentAt() - movedAt);
        ASSERT_TRUE(counts_.WaitUntilStill(500, 10000)) << "still again once the cursor rests";
    }
    std::sort(delays.begin(), delays.end());
    EXPECT_LE(delays[delays.size() / 2], 250u) << "median time from a move to its frame: woken by the mouse";
}

TEST_F(DrawOnChange, TheTourMovesOnItsDeadlineAndDrawsEveryFrameOfItsMove)
{
    // The tour moves once a minute.
    SetRegistryText(OptionsKey, L"ChangeCamPos", L"1");
    ASSERT_NO_FATAL_FAILURE(Start(L"draw-tour"));
    const DWORD moveDue = ProcessStartedAt(program_.Handle()) + 60000;
    ASSERT_TRUE(WaitFor([&] { return counts_.Presents() > 0; }, 30000, 20)) << "the scene was drawn";
    ASSERT_TRUE(counts_.WaitUntilStill(1000, 30000)) << "the start's frames come to an end";

    // Nothing before the move (for what is left of the minute after the
    // start, however long that took); the move soon after its deadline. A
    // loop that forgot the tour's timer would never draw it while nothing
    // else moves.
    const LONG presents = counts_.Presents();
    const LONG quietLeft = static_cast<LONG>(moveDue - 1000 - timeGetTime());
    EXPECT_FALSE(quietLeft > 0 &&
                 WaitFor([&] { return counts_.Presents() != presents; }, static_cast<DWORD>(quietLeft), 20))
        << "nothing drawn before the move";
    ASSERT_TRUE(WaitFor([&] { return counts_.Presents() != presents; }, 6000, 5)) << "the move is drawn";
    EXPECT_LT(static_cast<LONG>(counts_.LastPresentAt() - moveDue), 5000) << "on its deadline";

    // A stretch of the move, which lasts 30 s: the loop at speed, not once a
    // second, and each of its frames drawn. (make bench gives the rate.)
    const FrameStretch stretch = NextFrames(counts_, 20, 10000);
    EXPECT_TRUE(stretch.Came) << "20 frames of the move came in 10 s, not " << stretch.Frames;
    EXPECT_GE(stretch.Presents, stretch.Frames - 1) << "each frame of the move drawn";
}

TEST_F(DrawOnChange, FrameRateOverlayDrawsEveryFrame)
{
    SetRegistryText(OptionsKey, L"ShowFPS", L"1");
    ASSERT_NO_FATAL_FAILURE(Start(L"draw-fps"));
    ASSERT_TRUE(WaitFor([&] { return counts_.Presents() > 50; }, 30000, 20));
    const FrameStretch stretch = NextFrames(counts_, 20, 10000);
    EXPECT_TRUE(stretch.Came) << "20 frames came in 10 s, not " << stretch.Frames;
    EXPECT_GE(stretch.Presents, stretch.Frames - 1) << "every frame drawn";
}

}  // namespace
