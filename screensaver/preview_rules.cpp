/*
 * Computes the preview's angles and pacing from plain values, with no window or device. It
 * provides the clock spin, the drag turn, the choice between them, and the pause after each frame.
 */
#include "screensaver/preview_rules.h"

// Single-precision constants, used in double-precision arithmetic.
static const float Pi = 3.1415927f;
static const float HalfPi = 1.5707964f;
static const float TwoPi = 6.2831855f;
static const DWORD SpinPeriodMs = 8000;
static const DWORD MinimumFrameMs = 20;

float SpinYaw(DWORD now)
{
    // At now 10000 the remainder is 2000 ms, which gives 2π times 2000/8000, that is π/2.
    return static_cast<float>(static_cast<double>(TwoPi) * (now % SpinPeriodMs) / SpinPeriodMs);
}

PreviewAngles DragAngles(LONG x, LONG y, LONG width)
{
    const double pi = Pi;
    const double halfPi = HalfPi;
    // With width 200, x 100 gives 0 and x 200 gives π/2.
    return {static_cast<float>(pi * x / width - halfPi), static_cast<float>(pi * y / width - halfPi)};
}

PreviewAngles FrameAngles(bool dragging, LONG x, LONG y, LONG width, DWORD now, float roll)
{
    if (dragging)
        return DragAngles(x, y, width);
    return {SpinYaw(now), roll};
}

DWORD FrameRest(DWORD frameMs)
{
    return frameMs < MinimumFrameMs ? MinimumFrameMs - frameMs : 0;
}
