// The program's one mode value: every notice in every mode, as a table of
// (mode, where it leads, event) -> (mode during, mode after, what is done).
#include <gtest/gtest.h>

#include "app/program_mode.h"

namespace {

using M = ProgramMode;
using E = ModeEvent;
using A = ModeAction;

struct Row {
    M From;
    M ReturnTo;
    E Event;
    M During;
    M After;
    A Action;
};

const char* EventName(E event)
{
    switch (event) {
    case E::StartDone: return "StartDone";
    case E::Toggle: return "Toggle";
    case E::SwitchOff: return "SwitchOff";
    case E::SwitchOn: return "SwitchOn";
    case E::ScreenSaverAsked: return "ScreenSaverAsked";
    case E::ScreenSaverLeft: return "ScreenSaverLeft";
    case E::ReloadNeeded: return "ReloadNeeded";
    case E::ReloadDone: return "ReloadDone";
    case E::WallpaperChanged: return "WallpaperChanged";
    case E::ExitAsked: return "ExitAsked";
    }
    return "?";
}

std::string Describe(const Row& row)
{
    return std::string(ModeName(row.From)) + " (to " + ModeName(row.ReturnTo) + ") + " + EventName(row.Event);
}

TEST(ModeRule, EveryNoticeInEveryModeLeadsWhereTheTableSays)
{
    const Row rows[] = {
        // Start-up ends where the command line led it.
        {M::Starting, M::Running, E::StartDone, M::Running, M::Running, A::None},
        {M::Starting, M::Shutdown, E::StartDone, M::Shutdown, M::Shutdown, A::None},
        {M::Starting, M::Exiting, E::StartDone, M::ScreenSaver, M::ScreenSaver, A::EnterScreenSaver},
        // Nothing of the running program happens before start-up is over.
        {M::Starting, M::Running, E::Toggle, M::Starting, M::Starting, A::None},
        {M::Starting, M::Running, E::SwitchOff, M::Starting, M::Starting, A::None},
        {M::Starting, M::Running, E::ReloadNeeded, M::Starting, M::Starting, A::None},
        {M::Starting, M::Running, E::WallpaperChanged, M::Starting, M::Starting, A::None},
        {M::Starting, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        {M::Running, M::Running, E::Toggle, M::SwitchingOff, M::Shutdown, A::EnterShutdown},
        {M::Running, M::Running, E::SwitchOff, M::SwitchingOff, M::Shutdown, A::EnterShutdown},
        {M::Running, M::Running, E::SwitchOn, M::Running, M::Running, A::None},
        {M::Running, M::Running, E::ScreenSaverAsked, M::ScreenSaver, M::ScreenSaver, A::EnterScreenSaver},
        {M::Running, M::Running, E::ScreenSaverLeft, M::Running, M::Running, A::None},
        {M::Running, M::Running, E::ReloadNeeded, M::Reloading, M::Running, A::Reload},
        {M::Running, M::Running, E::WallpaperChanged, M::Running, M::Running, A::GuardWallpaper},
        {M::Running, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        {M::Shutdown, M::Running, E::Toggle, M::SwitchingOn, M::Running, A::Resume},
        {M::Shutdown, M::Running, E::SwitchOn, M::SwitchingOn, M::Running, A::Resume},
        {M::Shutdown, M::Running, E::SwitchOff, M::Shutdown, M::Shutdown, A::None},
        {M::Shutdown, M::Running, E::ScreenSaverAsked, M::ScreenSaver, M::ScreenSaver, A::EnterScreenSaver},
        {M::Shutdown, M::Running, E::ReloadNeeded, M::Shutdown, M::Shutdown, A::None},
        {M::Shutdown, M::Running, E::WallpaperChanged, M::Shutdown, M::Shutdown, A::None},
        {M::Shutdown, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        // The screen saver goes back to where it came from.
        {M::ScreenSaver, M::Running, E::ScreenSaverLeft, M::LeavingScreenSaver, M::Running,
         A::LeaveScreenSaverToRunning},
        {M::ScreenSaver, M::Shutdown, E::ScreenSaverLeft, M::LeavingScreenSaver, M::Shutdown,
         A::LeaveScreenSaverToShutdown},
        {M::ScreenSaver, M::Exiting, E::ScreenSaverLeft, M::Exiting, M::Exiting, A::LeaveScreenSaverAndEnd},
        {M::ScreenSaver, M::Running, E::ScreenSaverAsked, M::ScreenSaver, M::ScreenSaver, A::None},
        {M::ScreenSaver, M::Running, E::Toggle, M::ScreenSaver, M::ScreenSaver, A::None},
        {M::ScreenSaver, M::Shutdown, E::SwitchOn, M::ScreenSaver, M::ScreenSaver, A::None},
        {M::ScreenSaver, M::Running, E::SwitchOff, M::ScreenSaver, M::ScreenSaver, A::None},
        {M::ScreenSaver, M::Running, E::ReloadNeeded, M::ScreenSaver, M::ScreenSaver, A::None},
        {M::ScreenSaver, M::Running, E::WallpaperChanged, M::ScreenSaver, M::ScreenSaver, A::None},
        {M::ScreenSaver, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        // A change under way lets sent messages in: they change nothing.
        {M::SwitchingOff, M::Running, E::Toggle, M::SwitchingOff, M::SwitchingOff, A::None},
        {M::SwitchingOff, M::Running, E::SwitchOff, M::SwitchingOff, M::SwitchingOff, A::None},
        {M::SwitchingOn, M::Running, E::SwitchOn, M::SwitchingOn, M::SwitchingOn, A::None},
        {M::SwitchingOn, M::Running, E::ReloadNeeded, M::SwitchingOn, M::SwitchingOn, A::None},
        {M::Reloading, M::Running, E::ReloadNeeded, M::Reloading, M::Reloading, A::None},
        {M::Reloading, M::Running, E::Toggle, M::Reloading, M::Reloading, A::None},
        {M::LeavingScreenSaver, M::Running, E::ScreenSaverLeft, M::LeavingScreenSaver, M::LeavingScreenSaver, A::None},
        {M::LeavingScreenSaver, M::Running, E::ReloadNeeded, M::LeavingScreenSaver, M::LeavingScreenSaver, A::None},
        // A reload whose device came on a later attempt: then it is running.
        {M::Reloading, M::Running, E::ReloadDone, M::Running, M::Running, A::None},
        {M::LeavingScreenSaver, M::Running, E::ReloadDone, M::Running, M::Running, A::None},
        {M::Running, M::Running, E::ReloadDone, M::Running, M::Running, A::None},
        {M::Shutdown, M::Running, E::ReloadDone, M::Shutdown, M::Shutdown, A::None},
        {M::SwitchingOn, M::Running, E::ReloadDone, M::SwitchingOn, M::SwitchingOn, A::None},
        // ... but an exit stands, and the loop leaves once the change is done.
        {M::SwitchingOn, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},
        {M::Reloading, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::AskToEnd},

        // Once ending, nothing starts again.
        {M::Exiting, M::Running, E::SwitchOn, M::Exiting, M::Exiting, A::None},
        {M::Exiting, M::Running, E::ScreenSaverAsked, M::Exiting, M::Exiting, A::None},
        {M::Exiting, M::Running, E::ExitAsked, M::Exiting, M::Exiting, A::None},
    };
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

TEST(ModeRule, TheScreenSaverRemembersWhereItCameFrom)
{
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

TEST(ModeRule, AScreenSaverRequestDuringAChangeWaitsForItsEnd)
{
    for (M busy : {M::Starting, M::SwitchingOff, M::SwitchingOn, M::Reloading, M::LeavingScreenSaver}) {
        ModeState state;
        state.Mode = busy;
        const ModeStep step = StepMode(state, E::ScreenSaverAsked);
        EXPECT_EQ(A::None, step.Action) << ModeName(busy);
        EXPECT_TRUE(step.After.ScreenSaverWaiting) << ModeName(busy) << ": kept for later";
        EXPECT_EQ(busy, step.After.Mode);
    }
    ModeState running;
    running.Mode = M::Running;
    running.ScreenSaverWaiting = true;
    const ModeStep taken = StepMode(running, E::ScreenSaverAsked);
    EXPECT_EQ(A::EnterScreenSaver, taken.Action);
    EXPECT_FALSE(taken.After.ScreenSaverWaiting) << "taken up";
}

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
