#include "app/skyvane_state.h"

#include <mmsystem.h>

static SkyvaneState InitialState()
{
    SkyvaneState state;
    state.frame.FrameClock = timeGetTime();
    state.frame.LastCursorMoveTime = state.frame.FrameClock - 1;
    state.frame.MeshModeReference = state.frame.FrameClock - 1;
    state.switching.LastAutoChange = state.frame.FrameClock - 1;
    state.tour.CaptionShownAt = timeGetTime() - 1;
    state.tour.TourReferenceTime = timeGetTime() - 10;
    return state;
}

SkyvaneState g_app = InitialState();

void ResetSkyvaneState()
{
    g_app = InitialState();
}
