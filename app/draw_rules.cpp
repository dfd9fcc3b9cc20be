#include "app/draw_rules.h"

#include <cstring>

static bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (a.m[row][column] != b.m[row][column])
                return false;
    return true;
}

static bool SameVector(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SamePicture(const PictureFacts& a, const PictureFacts& b)
{
    if (!SameMatrix(a.View, b.View) || !SameMatrix(a.Projection, b.Projection) || !SameVector(a.Light, b.Light))
        return false;
    if (a.CaptionShown != b.CaptionShown || (a.CaptionShown && a.CaptionShownAt != b.CaptionShownAt))
        return false;
    return a.FillMode == b.FillMode && a.SourceBlend == b.SourceBlend && a.DestinationBlend == b.DestinationBlend &&
           a.FpsShown == b.FpsShown && a.FadeShown == b.FadeShown && a.Device == b.Device &&
           a.ViewsLaidOut == b.ViewsLaidOut;
}

FrameDraw DecideFrameDraw(const FrameFacts& facts)
{
    // A picture that is new, or the fade from the old wallpaper up to the
    // frame after its last, is still shown whole: resting freezes what the
    // user saw last, not a transition.
    if (facts.SceneRenewed || facts.Now.FadeShown || facts.Presented.FadeShown)
        return FrameDraw::Draw;
    if (facts.Resting)
        return facts.RepaintAsked ? FrameDraw::PresentAgain : FrameDraw::Nothing;
    // The overlay's figures and an open options dialog's changes are drawn
    // every frame; a caption's last frame shows it before it goes.
    if (facts.TourMoving || facts.CaptionDue || facts.Now.FpsShown || facts.OptionsOpen ||
        !SamePicture(facts.Now, facts.Presented))
        return FrameDraw::Draw;
    return facts.RepaintAsked ? FrameDraw::PresentAgain : FrameDraw::Nothing;
}

DWORD TimeToFirstTimer(const FrameTimer* timers, size_t count, DWORD now)
{
    DWORD first = INFINITE;
    for (size_t i = 0; i < count; ++i) {
        const FrameTimer& timer = timers[i];
        if (!timer.Set)
            continue;
        // Unsigned differences, as the rules themselves count.
        const DWORD elapsed = now - timer.Since;
        const DWORD left = elapsed > timer.Limit ? 0 : timer.Limit - elapsed + 1;
        if (left < first)
            first = left;
    }
    return first;
}

FrameTimer MinutesTimer(bool set, DWORD since, double minutes)
{
    const double limit = minutes * 60000.0;
    if (!set || limit >= 2147483647.0)
        return {false, since, 0};
    // The rules compare the elapsed time with the product as a real number:
    // due once the whole milliseconds pass it.
    return {true, since, limit <= 0.0 ? 0 : static_cast<DWORD>(limit)};
}
