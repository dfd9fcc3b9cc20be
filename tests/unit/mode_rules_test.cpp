// The program's one mode value: every notice in every mode, as a table of
// (mode, where it leads, event) -> (mode during, mode after, what is done),
// with a row required for every pair.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/program_mode.h"

namespace {

using M = ProgramMode;
using E = ModeEvent;
using A = ModeAction;

// One table row. From and ReturnTo make up the state handed in, and Event is the notice. During is
// the mode while the Action runs, and After is the mode once it is done. For example, Running +
// Toggle is SwitchingOff during EnterShutdown and Shutdown after it.
struct Row {
    M From;
    M ReturnTo;
    E Event;
    M During;
    M After;
    A Action;
};

// Names a row as From (to ReturnTo) + Event in failure messages.
std::string Describe(const Row& row)
{
    return std::string(ModeName(row.From)) + " (to " + ModeName(row.ReturnTo) + ") + " + ModeEventName(row.Event);
}

// Every mode the coverage test walks. A mode added to ProgramMode must be added here too, or no
// test demands rows for it.
const M AllModes[] = {M::Starting,    M::Running,   M::SwitchingOff,       M::Shutdown, M::SwitchingOn,
                      M::Reloading,   M::ScreenSaver, M::LeavingScreenSaver, M::Exiting};

// Rows for notices that change nothing in a mode.
void AddStays(std::vector<Row>& rows, M mode, M returnTo, std::initializer_list<E> events)
{
    // Stay rows keep the mode both during and after, with no action, and take ReturnTo as given.
    for (E event : events)
        rows.push_back({mode, returnTo, event, mode, mode, A::None});
}

// Explicit rows come first, then the stay rows for each mode. A mode and event pair may have
// several rows with different ReturnTo values, as Starting + StartDone has three; the coverage
// test needs only one. Stay rows check just mode and action, so a notice kept waiting for later
// still counts as a stay here.
std::vector<Row> ModeTable()
{
    // Some outcomes turn on ReturnTo. Starting with ReturnTo Exiting is a screen-saver run, so
    // StartDone enters the screen saver, and leaving it then ends the program rather than
    // returning. ReloadNeeded and DisplayChanged report Reloading during the step and Running
    // after it. A wallpaper change is handled without leaving Running.
    std::vector<Row> rows = {
        // Start-up ends where the command line led it.
        {M::Starting, M::Running, E::StartDone, M::Running, M::Running, A::None},
        {M::Starting, M::Shutdown, E::StartDone, M::Shutdown, M::Shutdown, A::None},
        {M::Starting, M::Exiting, E::StartDone, M::ScreenSaver, M::ScreenSaver, A::EnterScreenSaver},
        {M::Starting, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        {M::Running, M::Running, E::Toggle, M::SwitchingOff, M::Shutdown, A::EnterShutdown},
        {M::Running, M::Running, E::SwitchOff, M::SwitchingOff, M::Shutdown, A::EnterShutdown},
        {M::Running, M::Running, E::Suspend, M::SwitchingOff, M::Shutdown, A::EnterShutdown},
        {M::Running, M::Running, E::ScreenSaverAsked, M::ScreenSaver, M::ScreenSaver, A::EnterScreenSaver},
        {M::Running, M::Running, E::ReloadNeeded, M::Reloading, M::Running, A::Reload},
        {M::Running, M::Running, E::DisplayChanged, M::Reloading, M::Running, A::ReloadForDisplay},
        {M::Running, M::Running, E::WallpaperChanged, M::Running, M::Running, A::GuardWallpaper},
        {M::Running, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        {M::SwitchingOff, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        {M::Shutdown, M::Running, E::Toggle, M::SwitchingOn, M::Running, A::Resume},
        {M::Shutdown, M::Running, E::SwitchOn, M::SwitchingOn, M::Running, A::Resume},
        {M::Shutdown, M::Running, E::ScreenSaverAsked, M::ScreenSaver, M::ScreenSaver, A::EnterScreenSaver},
        {M::Shutdown, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        {M::SwitchingOn, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        // A reload whose device came on a later attempt: then it is running.
        {M::Reloading, M::Running, E::ReloadDone, M::Running, M::Running, A::None},
        {M::Reloading, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        // The screen saver goes back to where it came from; a sleep ends it
        // over a switched-off desktop.
        {M::ScreenSaver, M::Running, E::ScreenSaverLeft, M::LeavingScreenSaver, M::Running,
         A::LeaveScreenSaverToRunning},
        {M::ScreenSaver, M::Shutdown, E::ScreenSaverLeft, M::LeavingScreenSaver, M::Shutdown,
         A::LeaveScreenSaverToShutdown},
        {M::ScreenSaver, M::Exiting, E::ScreenSaverLeft, M::Exiting, M::Exiting, A::LeaveScreenSaverAndEnd},
        {M::ScreenSaver, M::Running, E::Suspend, M::LeavingScreenSaver, M::Shutdown, A::LeaveScreenSaverToShutdown},
        {M::ScreenSaver, M::Shutdown, E::Suspend, M::LeavingScreenSaver, M::Shutdown, A::LeaveScreenSaverToShutdown},
        {M::ScreenSaver, M::Exiting, E::Suspend, M::Exiting, M::Exiting, A::LeaveScreenSaverAndEnd},
        {M::ScreenSaver, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        {M::LeavingScreenSaver, M::Running, E::ReloadDone, M::Running, M::Running, A::None},
        {M::LeavingScreenSaver, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},
    };
    // Nothing of the running program happens before start-up is over; a
    // lock, a sleep or the screen saver wait for its end (see below).
    AddStays(rows, M::Starting, M::Running,
             {E::None, E::StartedSwitchedOff, E::StartedForScreenSaver, E::Toggle, E::SwitchOff, E::SwitchOn,
              E::ScreenSaverAsked, E::ScreenSaverLeft, E::ReloadNeeded, E::DisplayChanged, E::ReloadDone, E::Suspend,
              E::Woke, E::WallpaperChanged});
    // Running ignores the notices that belong to start-up, to switching on, to the screen saver's
    // end or to a finished reload.
    AddStays(rows, M::Running, M::Running,
             {E::None, E::StartedSwitchedOff, E::StartedForScreenSaver, E::StartDone, E::SwitchOn, E::ScreenSaverLeft,
              E::ReloadDone, E::Woke});
    // While switched off, nothing is reloaded and the wallpaper is not guarded; SwitchOff and
    // Suspend find it off already.
    AddStays(rows, M::Shutdown, M::Running,
             {E::None, E::StartedSwitchedOff, E::StartedForScreenSaver, E::StartDone, E::SwitchOff,
              E::ScreenSaverLeft, E::ReloadNeeded, E::DisplayChanged, E::ReloadDone, E::Suspend, E::Woke,
              E::WallpaperChanged});
    // During the screen saver, a toggle, a reload or a display change does nothing. SwitchOff
    // counts as a stay here even where it is kept waiting, as a later test shows. Suspend and
    // ScreenSaverLeft are left out because they have their own rows above.
    AddStays(rows, M::ScreenSaver, M::Running,
             {E::None, E::StartedSwitchedOff, E::StartedForScreenSaver, E::StartDone, E::Toggle, E::SwitchOff,
              E::SwitchOn, E::ScreenSaverAsked, E::ReloadNeeded, E::DisplayChanged, E::ReloadDone, E::Woke,
              E::WallpaperChanged});
    // A change under way (one that lets sent messages in, or a reload that
    // waits for its next attempt) starts no other change.
    for (M busy : {M::SwitchingOff, M::SwitchingOn, M::Reloading, M::LeavingScreenSaver})
        AddStays(rows, busy, M::Running,
                 {E::None, E::StartedSwitchedOff, E::StartedForScreenSaver, E::StartDone, E::Toggle, E::SwitchOff,
                  E::SwitchOn, E::ScreenSaverAsked, E::ScreenSaverLeft, E::ReloadNeeded, E::DisplayChanged,
                  E::Suspend, E::Woke, E::WallpaperChanged});
    // ReloadDone stays out of the busy loop because Reloading and LeavingScreenSaver end on it by
    // their own rows; the two switching modes ignore it here. Below, Exiting keeps even ExitAsked,
    // so asking again starts nothing.
    AddStays(rows, M::SwitchingOff, M::Running, {E::ReloadDone});
    AddStays(rows, M::SwitchingOn, M::Running, {E::ReloadDone});
    // Once ending, nothing starts again.
    AddStays(rows, M::Exiting, M::Running,
             {E::None, E::StartedSwitchedOff, E::StartedForScreenSaver, E::StartDone, E::Toggle, E::SwitchOff,
              E::SwitchOn, E::ScreenSaverAsked, E::ScreenSaverLeft, E::ReloadNeeded, E::DisplayChanged,
              E::ReloadDone, E::Suspend, E::Woke, E::WallpaperChanged, E::ExitAsked});
    return rows;
}

// Each row's state starts as a default ModeState with only Mode and ReturnTo set, and StepMode is
// called once. Modes are compared by name so that a failure prints readable text.
TEST(ModeRule, EveryNoticeInEveryModeLeadsWhereTheTableSays)
{
    const std::vector<Row> rows = ModeTable();
    for (const Row& row : rows) {
        ModeState state;
        state.Mode = row.From;
        state.ReturnTo = row.ReturnTo;
        const ModeStep step = StepMode(state, row.Event);
        EXPECT_STREQ(ModeName(row.During), ModeName(step.During.Mode)) << Describe(row);
        EXPECT_STREQ(ModeName(row.After), ModeName(step.After.Mode)) << Describe(row);
        EXPECT_EQ(static_cast<int>(row.Action), static_cast<int>(step.Action)) << Describe(row);
    }
}

// Fails for any mode in AllModes paired with any event in AllModeEvents that has no row. A new
// event therefore needs an outcome in all nine modes.
TEST(ModeRule, TheTableHasARowForEveryNoticeInEveryMode)
{
    const std::vector<Row> rows = ModeTable();
    for (M mode : AllModes)
        for (E event : AllModeEvents) {
            bool found = false;
            for (const Row& row : rows)
                found = found || (row.From == mode && row.Event == event);
            EXPECT_TRUE(found) << ModeName(mode) << " + " << ModeEventName(event) << " has no row";
        }
}

TEST(ModeRule, TheScreenSaverRemembersWhereItCameFrom)
{
    // Entering from Shutdown keeps SwitchedOff true over the screen saver. The After state goes
    // straight back into StepMode, so the ReturnTo it carries is what takes the leaving step back
    // to the starting mode.
    for (M from : {M::Running, M::Shutdown}) {
        ModeState state;
        state.Mode = from;
        const ModeStep in = StepMode(state, E::ScreenSaverAsked);
        ASSERT_EQ(M::ScreenSaver, in.After.Mode) << ModeName(from);
        EXPECT_EQ(from == M::Shutdown, SwitchedOff(in.After)) << "over a switched-off desktop it stays off";
        const ModeStep out = StepMode(in.After, E::ScreenSaverLeft);
        EXPECT_STREQ(ModeName(from), ModeName(out.After.Mode));
    }
}

// A ScreenSaverAsked, SwitchOff or Suspend that arrives during start-up or a change is marked on
// the state instead of acted on. When already switching off, only the screen saver still waits. In
// the screen saver, a SwitchOff waits only when the return is to Running. Running + Toggle acts at
// once and sets no mark.
TEST(ModeRule, ALockASleepOrTheScreenSaverDuringAChangeWaitForItsEnd)
{
    const struct {
        M Mode;
        M ReturnTo;
        E Event;
        bool ScreenSaver, SwitchOff, Suspend;
    } cases[] = {
        {M::Starting, M::Running, E::ScreenSaverAsked, true, false, false},
        {M::Starting, M::Running, E::SwitchOff, false, true, false},
        {M::Starting, M::Running, E::Suspend, false, false, true},
        {M::SwitchingOn, M::Running, E::ScreenSaverAsked, true, false, false},
        {M::SwitchingOn, M::Running, E::SwitchOff, false, true, false},
        {M::SwitchingOn, M::Running, E::Suspend, false, false, true},
        {M::Reloading, M::Running, E::ScreenSaverAsked, true, false, false},
        {M::Reloading, M::Running, E::SwitchOff, false, true, false},
        {M::Reloading, M::Running, E::Suspend, false, false, true},
        {M::LeavingScreenSaver, M::Running, E::ScreenSaverAsked, true, false, false},
        {M::LeavingScreenSaver, M::Running, E::SwitchOff, false, true, false},
        {M::LeavingScreenSaver, M::Running, E::Suspend, false, false, true},
        // Already on its way off: a lock or a sleep adds nothing.
        {M::SwitchingOff, M::Running, E::ScreenSaverAsked, true, false, false},
        {M::SwitchingOff, M::Running, E::SwitchOff, false, false, false},
        {M::SwitchingOff, M::Running, E::Suspend, false, false, false},
        // A lock during the screen saver's run switches off once it is left;
        // over a switched-off desktop there is nothing to switch off.
        {M::ScreenSaver, M::Running, E::SwitchOff, false, true, false},
        {M::ScreenSaver, M::Shutdown, E::SwitchOff, false, false, false},
        {M::Running, M::Running, E::Toggle, false, false, false},
    };
    for (const auto& c : cases) {
        ModeState state;
        state.Mode = c.Mode;
        state.ReturnTo = c.ReturnTo;
        const ModeStep step = StepMode(state, c.Event);
        const std::string name = std::string(ModeName(c.Mode)) + " + " + ModeEventName(c.Event);
        EXPECT_EQ(c.ScreenSaver, step.After.ScreenSaverWaiting) << name;
        EXPECT_EQ(c.SwitchOff, step.After.SwitchOffWaiting) << name;
        EXPECT_EQ(c.Suspend, step.After.SuspendWaiting) << name;
        // Only rows that expect a mark also demand that nothing is done and the mode is kept; the
        // others just check that no mark is set.
        if (c.ScreenSaver || c.SwitchOff || c.Suspend) {
            EXPECT_EQ(A::None, step.Action) << name;
            EXPECT_EQ(c.Mode, step.After.Mode) << name << ": kept for later, nothing done now";
        }
    }
}

// A waiting notice is handed in again once the change is over; taking it
// must clear its mark, or it would be handed in for ever.
TEST(ModeRule, AWaitingNoticeIsTakenUpOnceTheChangeIsOver)
{
    // Each case hands in the event with its own mark already set. StepMode must act on it and
    // clear every mark, even where the mode does not change. For example, Shutdown + SwitchOff
    // stays Shutdown, and ScreenSaver + ScreenSaverAsked stays ScreenSaver.
    const struct {
        M Mode;
        M ReturnTo;
        E Event;
        M After;
    } cases[] = {
        {M::Running, M::Running, E::SwitchOff, M::Shutdown},
        {M::Running, M::Running, E::Suspend, M::Shutdown},
        {M::Running, M::Running, E::ScreenSaverAsked, M::ScreenSaver},
        {M::Shutdown, M::Running, E::SwitchOff, M::Shutdown},
        {M::Shutdown, M::Running, E::Suspend, M::Shutdown},
        {M::Shutdown, M::Running, E::ScreenSaverAsked, M::ScreenSaver},
        {M::ScreenSaver, M::Running, E::ScreenSaverAsked, M::ScreenSaver},
        {M::ScreenSaver, M::Shutdown, E::SwitchOff, M::ScreenSaver},
        {M::ScreenSaver, M::Running, E::Suspend, M::Shutdown},
    };
    for (const auto& c : cases) {
        ModeState state;
        state.Mode = c.Mode;
        state.ReturnTo = c.ReturnTo;
        // Exactly one mark is set: the one matching the event.
        state.ScreenSaverWaiting = c.Event == E::ScreenSaverAsked;
        state.SwitchOffWaiting = c.Event == E::SwitchOff;
        state.SuspendWaiting = c.Event == E::Suspend;
        const ModeStep step = StepMode(state, c.Event);
        const std::string name = std::string(ModeName(c.Mode)) + " + " + ModeEventName(c.Event);
        EXPECT_STREQ(ModeName(c.After), ModeName(step.After.Mode)) << name;
        EXPECT_FALSE(step.After.ScreenSaverWaiting || step.After.SwitchOffWaiting || step.After.SuspendWaiting)
            << name << ": taken up";
    }
}

TEST(ModeRule, AWakeBeforeTheChangeIsOverDropsTheWaitingSleep)
{
    ModeState state;
    state.Mode = M::Reloading;
    // The suspend during a reload is only marked. The wake that follows clears the mark without
    // changing the mode.
    state = StepMode(state, E::Suspend).After;
    ASSERT_TRUE(state.SuspendWaiting);
    state = StepMode(state, E::Woke).After;
    EXPECT_FALSE(state.SuspendWaiting) << "the sleep has been and gone";
    EXPECT_EQ(M::Reloading, state.Mode);
}

// Sleep and wake: on again only when it ran before the sleep.
TEST(ModeRule, WakingSwitchesBackOnWhatTheSleepSwitchedOff)
{
    // Suspend drives every case to Shutdown. Woke then resumes only Running and the screen saver
    // over Running, and must clear WakeSwitchesOn either way.
    const struct {
        const char* Name;
        M Mode;
        M ReturnTo;
        bool OnAfterWaking;
    } cases[] = {
        {"running", M::Running, M::Running, true},
        {"switched off", M::Shutdown, M::Running, false},
        {"screen saver over the running wallpaper", M::ScreenSaver, M::Running, true},
        {"screen saver over the switched-off desktop", M::ScreenSaver, M::Shutdown, false},
    };
    for (const auto& c : cases) {
        ModeState state;
        state.Mode = c.Mode;
        state.ReturnTo = c.ReturnTo;
        // In the screen saver, a suspend goes straight to Shutdown in After, as the table's
        // LeaveScreenSaverToShutdown rows have it.
        state = StepMode(state, E::Suspend).After;
        EXPECT_STREQ("Shutdown", ModeName(state.Mode)) << c.Name << ": asleep, switched off";
        const ModeStep woke = StepMode(state, E::Woke);
        EXPECT_EQ(c.OnAfterWaking, woke.Action == A::Resume) << c.Name;
        EXPECT_STREQ(c.OnAfterWaking ? "Running" : "Shutdown", ModeName(woke.After.Mode)) << c.Name;
        EXPECT_FALSE(woke.After.WakeSwitchesOn) << c.Name;
        // A second wake notice (Windows sends two) changes nothing more.
        EXPECT_EQ(A::None, StepMode(woke.After, E::Woke).Action) << c.Name;
    }
    // Switched off by hand after a sleep's wake-up that found it on: the
    // next wake leaves it off.
    ModeState state;
    state.Mode = M::Running;
    state = StepMode(state, E::Suspend).After;
    state = StepMode(state, E::Woke).After;
    // The first wake already cleared the mark, so the next Woke does not undo this Toggle's
    // switch-off.
    state = StepMode(state, E::Toggle).After;
    EXPECT_EQ(A::None, StepMode(state, E::Woke).Action);
}

// For every run mode StartingMode begins in Starting and sets only ReturnTo, which StartDone later
// follows. A start that is switched off already counts as SwitchedOff during start-up through its
// ReturnTo of Shutdown. A screen-saver run leads to Exiting.
TEST(ModeRule, StartsLeadWhereTheCommandLineSays)
{
    const struct {
        RunMode Run;
        M ReturnTo;
        bool SwitchedOffWhileStarting;
    } cases[] = {
        {RunMode::Normal, M::Running, false},
        {RunMode::Autostart, M::Running, false},
        {RunMode::AutostartShutdown, M::Shutdown, true},
        {RunMode::ScreenSaver, M::Exiting, false},
    };
    for (const auto& c : cases) {
        const ModeState state = StartingMode(c.Run);
        EXPECT_EQ(M::Starting, state.Mode);
        EXPECT_STREQ(ModeName(c.ReturnTo), ModeName(state.ReturnTo));
        EXPECT_EQ(c.SwitchedOffWhileStarting, SwitchedOff(state)) << "the tray starts with the right icon";
    }
}

// SwitchedOff holds for SwitchingOff and Shutdown, and for the screen-saver modes when ReturnTo is
// Shutdown. InScreenSaver holds for ScreenSaver and LeavingScreenSaver. Frames are drawn only in
// Running and ScreenSaver, and the four changing modes count as a change under way. Exiting, and
// Starting with ReturnTo Running, have none of the four.
TEST(ModeRule, WhatEachModeMeansForTheFramesAndTheDesktop)
{
    const struct {
        M Mode;
        M ReturnTo;
        bool Off, FullScreen, Frames, Busy;
    } cases[] = {
        {M::Starting, M::Running, false, false, false, false},
        {M::Running, M::Running, false, false, true, false},
        {M::SwitchingOff, M::Running, true, false, false, true},
        {M::Shutdown, M::Running, true, false, false, false},
        {M::SwitchingOn, M::Running, false, false, false, true},
        {M::Reloading, M::Running, false, false, false, true},
        {M::ScreenSaver, M::Running, false, true, true, false},
        {M::ScreenSaver, M::Shutdown, true, true, true, false},
        {M::LeavingScreenSaver, M::Shutdown, true, true, false, true},
        {M::Exiting, M::Running, false, false, false, false},
    };
    for (const auto& c : cases) {
        ModeState state;
        state.Mode = c.Mode;
        state.ReturnTo = c.ReturnTo;
        EXPECT_EQ(c.Off, SwitchedOff(state)) << ModeName(c.Mode);
        EXPECT_EQ(c.FullScreen, InScreenSaver(state)) << ModeName(c.Mode);
        EXPECT_EQ(c.Frames, DrawsFrames(state)) << ModeName(c.Mode);
        EXPECT_EQ(c.Busy, ChangeUnderWay(state)) << ModeName(c.Mode);
    }
}

}  // namespace
