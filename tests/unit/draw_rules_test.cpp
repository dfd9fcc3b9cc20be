// Which frames are drawn, how long the loop sleeps between them, and when
// the wallpaper rests: the pure rules, over tables of plain values.
#include <windows.h>
#include <gtest/gtest.h>

#include <shellapi.h>

#include <functional>
#include <vector>

#include "app/cover_check.h"
#include "app/draw_rules.h"
#include "app/rest_rules.h"

namespace {

// Puts value on the main diagonal and zero elsewhere, so 1 gives the identity.
D3DMATRIX Diagonal(float value)
{
    D3DMATRIX m = {};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = value;
    return m;
}

// A still picture, presented as it is now.
FrameFacts StillFrame()
{
    // Only its address is used, so every StillFrame names the same device and otherDevice's
    // address differs from it.
    static int device;
    PictureFacts picture = {};
    picture.View = Diagonal(1.0f);
    picture.Projection = Diagonal(2.0f);
    picture.Light = {0.5f, -0.5f, 0.7f};
    picture.FillMode = D3DFILL_SOLID;
    picture.SourceBlend = D3DBLEND_SRCALPHA;
    picture.DestinationBlend = D3DBLEND_INVSRCALPHA;
    picture.Device = &device;
    FrameFacts facts = {};
    // Now and Presented hold the same picture, so unchanged nothing differs from what is on the
    // screen.
    facts.Now = picture;
    facts.Presented = picture;
    return facts;
}

// Change edits a fresh still frame before the rule is asked.
struct DrawCase {
    const char* Name;
    std::function<void(FrameFacts&)> Change;
    FrameDraw Running;  // what the frame does while the wallpaper runs
    FrameDraw Resting;  // and while it rests
};

// While resting, only a renewed scene or a fade on the screen draws. A repaint request alone
// presents the last picture again; with the camera moving too, it draws while running but only
// presents again while resting. Changes to view, light, caption, blend, fill mode, device, view
// layout or overlays draw only while running.
TEST(DrawRules, AFrameIsDrawnOnlyWhenThePictureChanges)
{
    static int otherDevice;
    const DrawCase cases[] = {
        {"nothing changed", [](FrameFacts&) {}, FrameDraw::Nothing, FrameDraw::Nothing},
        {"the camera moved", [](FrameFacts& f) { f.Now.View.m[3][0] = 0.25f; }, FrameDraw::Draw, FrameDraw::Nothing},
        {"the eyes turned", [](FrameFacts& f) { f.Now.View.m[0][2] = 0.001f; }, FrameDraw::Draw, FrameDraw::Nothing},
        {"the zoom or the display's aspect changed", [](FrameFacts& f) { f.Now.Projection.m[1][1] = 2.5f; },
         FrameDraw::Draw, FrameDraw::Nothing},
        {"the light still follows a camera that stopped", [](FrameFacts& f) { f.Now.Light.x = 0.51f; },
         FrameDraw::Draw, FrameDraw::Nothing},
        {"the tour moves the camera", [](FrameFacts& f) { f.TourMoving = true; }, FrameDraw::Draw,
         FrameDraw::Nothing},
        {"a caption appeared", [](FrameFacts& f) { f.Now.CaptionShown = true; }, FrameDraw::Draw,
         FrameDraw::Nothing},
        {"the caption went",
         [](FrameFacts& f) {
             // Presented still shows a caption that Now has dropped, so a frame is needed to clear
             // it.
             f.Presented.CaptionShown = true;
             f.Presented.CaptionShownAt = 100;
         },
         FrameDraw::Draw, FrameDraw::Nothing},
        {"the next stop's caption replaced it",
         [](FrameFacts& f) {
             // Both show a caption but from different times, 100 and 40100, so it is a new one.
             f.Presented.CaptionShown = f.Now.CaptionShown = true;
             f.Presented.CaptionShownAt = 100;
             f.Now.CaptionShownAt = 40100;
         },
         FrameDraw::Draw, FrameDraw::Nothing},
        {"a caption still on the screen",
         [](FrameFacts& f) {
             // Flag and time both match, so the caption alone gives no reason to draw.
             f.Presented.CaptionShown = f.Now.CaptionShown = true;
             f.Presented.CaptionShownAt = f.Now.CaptionShownAt = 100;
         },
         FrameDraw::Nothing, FrameDraw::Nothing},
        {"the caption's time is over: its last frame", [](FrameFacts& f) { f.CaptionDue = true; }, FrameDraw::Draw,
         FrameDraw::Nothing},
        {"the old wallpaper falls away", [](FrameFacts& f) { f.Now.FadeShown = f.Presented.FadeShown = true; },
         FrameDraw::Draw, FrameDraw::Draw},
        {"the fade's last frame is on the screen", [](FrameFacts& f) { f.Presented.FadeShown = true; },
         FrameDraw::Draw, FrameDraw::Draw},
        {"mesh mode turned to wireframe", [](FrameFacts& f) { f.Now.FillMode = D3DFILL_WIREFRAME; },
         FrameDraw::Draw, FrameDraw::Nothing},
        {"mesh mode changed the blend", [](FrameFacts& f) { f.Now.DestinationBlend = D3DBLEND_ONE; },
         FrameDraw::Draw, FrameDraw::Nothing},
        {"the frame-rate overlay shows: its figures change every frame",
         [](FrameFacts& f) { f.Now.FpsShown = f.Presented.FpsShown = true; }, FrameDraw::Draw, FrameDraw::Nothing},
        {"the overlay was switched off", [](FrameFacts& f) { f.Presented.FpsShown = true; }, FrameDraw::Draw,
         FrameDraw::Nothing},
        {"the options dialog is open", [](FrameFacts& f) { f.OptionsOpen = true; }, FrameDraw::Draw,
         FrameDraw::Nothing},
        {"another device", [](FrameFacts& f) { f.Now.Device = &otherDevice; }, FrameDraw::Draw, FrameDraw::Nothing},
        {"the monitors' views laid out anew", [](FrameFacts& f) { ++f.Now.ViewsLaidOut; }, FrameDraw::Draw,
         FrameDraw::Nothing},
        {"a new wallpaper, device or window", [](FrameFacts& f) { f.SceneRenewed = true; }, FrameDraw::Draw,
         FrameDraw::Draw},
        {"the system asked for the picture again", [](FrameFacts& f) { f.RepaintAsked = true; },
         FrameDraw::PresentAgain, FrameDraw::PresentAgain},
        {"asked again while the camera moves",
         [](FrameFacts& f) {
             f.RepaintAsked = true;
             f.Now.View.m[3][2] = 4.0f;
         },
         FrameDraw::Draw, FrameDraw::PresentAgain},
    };
    // Every case runs twice on a fresh StillFrame, running then resting, against the matching
    // column.
    for (const DrawCase& c : cases) {
        for (bool resting : {false, true}) {
            FrameFacts facts = StillFrame();
            c.Change(facts);
            facts.Resting = resting;
            EXPECT_EQ(resting ? c.Resting : c.Running, DecideFrameDraw(facts))
                << c.Name << (resting ? ", resting" : ", running");
        }
    }
}

// A FrameTimer is a set flag, a start and a limit. A set timer waits start + limit − now + 1 ms,
// such as 1000 + 500 − 1300 + 1 = 201, and 0 once past its limit. Of several, 900 + 219 − 1000 + 1
// = 120 beats 60001 and 22001. Across the wrap, 0xFFFFFFF0 to 10 is 26 ms, giving 100 − 26 + 1 =
// 75.
TEST(DrawRules, TheLoopSleepsUntilTheFirstTimerComesDue)
{
    struct Case {
        const char* Name;
        DWORD Now;
        std::vector<FrameTimer> Timers;
        DWORD Wait;
    };
    const Case cases[] = {
        {"no timer set", 1000, {{false, 0, 10}}, INFINITE},
        {"one timer: fires once more than its limit has passed", 1000, {{true, 1000, 500}}, 501},
        {"part way", 1300, {{true, 1000, 500}}, 201},
        {"at its limit it is not yet due", 1500, {{true, 1000, 500}}, 1},
        {"past its limit: due now", 1501, {{true, 1000, 500}}, 0},
        {"long past", 90000, {{true, 1000, 500}}, 0},
        {"the earliest of several", 1000, {{true, 1000, 60000}, {true, 900, 219}, {false, 0, 0}, {true, 0, 23000}}, 120},
        {"an unset timer does not count", 1000, {{false, 1000, 5}, {true, 1000, 700}}, 701},
        {"across the clock's wrap", 10, {{true, 0xFFFFFFF0u, 100}}, 75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Wait, TimeToFirstTimer(c.Timers.data(), c.Timers.size(), c.Now)) << c.Name;
}

// The limit is minutes × 60000 ms: 2 gives 120000 and 0.134f gives 8040. Zero or less gives 0, and
// 40000 minutes, 2400000000 ms, leaves the timer unset. The start is the clock passed in, 5000.
TEST(DrawRules, TourMinutesBecomeATimerThatFiresWithTheTourRule)
{
    struct Case {
        const char* Name;
        bool Set;
        double Minutes;
        bool TimerSet;
        DWORD Limit;
    };
    const Case cases[] = {
        {"tour off", false, 2.0, false, 0},
        {"two minutes", true, 2.0, true, 120000},
        {"the first-start round's interval", true, 0.134f, true, 8040},
        {"no interval: due at once", true, 0.0, true, 0},
        {"below zero: due at once", true, -3.0, true, 0},
        {"longer than the clock counts", true, 40000.0, false, 0},
    };
    for (const Case& c : cases) {
        const FrameTimer timer = MinutesTimer(c.Set, 5000, c.Minutes);
        EXPECT_EQ(c.TimerSet, timer.Set) << c.Name;
        if (c.TimerSet) {
            EXPECT_EQ(c.Limit, timer.Limit) << c.Name;
            EXPECT_EQ(5000u, timer.Since) << c.Name;
        }
    }
}

// A frame stands for elapsed divided by frame time in whole slots, never under 1: 39 / 20 gives 1,
// 40 / 20 gives 2, 1020 / 20 gives 51, and a frame time of 0 gives 1.
TEST(DrawRules, TheCoverCheckKeepsItsTimeWhileFramesAreSkipped)
{
    struct Case {
        const char* Name;
        DWORD Elapsed, FrameTime, Slots;
    };
    const Case cases[] = {
        {"a frame at the cap", 20, 20, 1},
        {"a slow frame", 45, 45, 1},
        {"a frame a little late", 39, 20, 1},
        {"after two frame times", 40, 20, 2},
        {"after a second of sleep", 1020, 20, 51},
        {"after a covered second", 1000, 1000, 1},
        {"no frame time yet", 5000, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Slots, FrameSlotsPassed(c.Elapsed, c.FrameTime)) << c.Name;

    // Frames to the next check are 51 less the count, at least 1: count 41 leaves 10, and 50 or
    // more leaves 1.
    const struct {
        DWORD Count, Frames;
    } checks[] = {{0, 51}, {1, 50}, {41, 10}, {49, 2}, {50, 1}, {51, 1}, {400, 1}};
    for (const auto& c : checks) {
        FrameLoopState frame;
        frame.CoverCheckCount = c.Count;
        EXPECT_EQ(c.Frames, FramesToCoverCheck(frame)) << "count " << c.Count;
        // A frame standing for that many slots brings the check; one fewer does not.
        FrameLoopState due = frame;
        // The count moves on by Frames − 1 because the call itself adds the last frame: from count
        // 0, adding 50 and one call reaches the 51st.
        due.CoverCheckCount += c.Frames - 1;
        EXPECT_TRUE(CoverCheckDue(due)) << "count " << c.Count;
        // With Frames 1 there is no earlier count to try.
        if (c.Frames > 1) {
            FrameLoopState early = frame;
            early.CoverCheckCount += c.Frames - 2;
            EXPECT_FALSE(CoverCheckDue(early)) << "count " << c.Count;
        }
    }
}

// RestFacts are battery, energy saver, a full-screen application and a remote session, in that
// order, followed by the three matching settings. Any condition whose setting is on rests, and a
// full-screen application rests with every setting off. On battery with the saver on, the saver's
// setting alone suffices.
TEST(RestRules, EachConditionRestsAsItsSettingSays)
{
    struct Case {
        const char* Name;
        RestFacts Facts;
        bool Battery, EnergySaver, Remote;  // the settings
        bool Rests;
    };
    const Case cases[] = {
        {"mains, nothing else", {false, false, false, false}, true, true, true, false},
        {"on battery, PauseOnBattery off (the default)", {true, false, false, false}, false, true, true, false},
        {"on battery, PauseOnBattery on", {true, false, false, false}, true, false, false, true},
        {"energy saver on, PauseOnEnergySaver on (the default)", {false, true, false, false}, false, true, true,
         true},
        {"energy saver on, PauseOnEnergySaver off", {false, true, false, false}, true, false, true, false},
        {"a full-screen application, whatever the settings", {false, false, true, false}, false, false, false, true},
        {"remote session, PauseInRemoteSession on (the default)", {false, false, false, true}, false, true, true,
         true},
        {"remote session, PauseInRemoteSession off", {false, false, false, true}, true, true, false, false},
        {"on battery and the saver on, only the saver's setting on", {true, true, false, false}, false, true, false,
         true},
    };
    for (const Case& c : cases) {
        // Only the three pause settings are set; the rest keep AppSettings' defaults.
        AppSettings settings;
        settings.PauseOnBattery = c.Battery;
        settings.PauseOnEnergySaver = c.EnergySaver;
        settings.PauseInRemoteSession = c.Remote;
        EXPECT_EQ(c.Rests, ShouldRest(c.Facts, settings)) << c.Name;
    }
}

// Only busy, Direct3D full screen and presentation mode hold the screen; every other state tried,
// named or not, leaves it free.
TEST(RestRules, TheShellsNotificationStateHoldsTheScreenWhenFullScreenOrPresenting)
{
    const struct {
        int State;
        bool Holds;
    } cases[] = {
        {QUNS_NOT_PRESENT, false},       {QUNS_BUSY, true},         {QUNS_RUNNING_D3D_FULL_SCREEN, true},
        {QUNS_PRESENTATION_MODE, true},  {QUNS_ACCEPTS_NOTIFICATIONS, false},
        {QUNS_QUIET_TIME, false},        {7, false} /* QUNS_APP: a Store app runs */, {0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Holds, NotificationStateHoldsScreen(c.State)) << "state " << c.State;
}

}  // namespace
