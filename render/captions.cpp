/*
 * Keeps the caption's font and rectangle in CaptionOverlay and draws the tour's caption text
 * there. The rectangle comes from the overlays' area, or from the display's area before the views
 * are laid out. The font comes from MakeBoldFont at the overlays' scale.
 */
#include "render/captions.h"

#include "render/fonts.h"
#include "render/monitor_views.h"
#include "render/overlay_placement.h"
#include "render/release.h"

// Before the views are first laid out, the overlays go on the display.
static RECT OverlayAreaNow(const GraphicsState& graphics)
{
    return IsRectEmpty(&graphics.OverlayArea) ? DisplayOverlayArea(graphics) : graphics.OverlayArea;
}

bool MakeCaptionFont(const GraphicsState& graphics, const AppSettings& settings, CaptionOverlay& captions)
{
    // The old font is released and the rectangle placed even when captions are off, so the area
    // stays current if they are turned on later.
    ReleaseCaptionFont(captions);
    PlaceCaption(graphics, captions);
    if (!settings.UseCaptions)
        return true;
    captions.FontRefused = !MakeBoldFont(graphics, settings.FontSize, settings.FontCaptions, captions.Font);
    return !captions.FontRefused;
}

void ReleaseCaptionFont(CaptionOverlay& captions)
{
    ReleaseAndClear(captions.Font);
    captions.FontRefused = false;
}

void PlaceCaption(const GraphicsState& graphics, CaptionOverlay& captions)
{
    captions.Area = CaptionRectIn(OverlayAreaNow(graphics));
}

void DrawCaption(const RenderParts& parts)
{
    const CameraTour& tour = parts.tour;
    // Drawing needs all three: the option on, the tour showing a caption, and a font that was
    // made.
    if (!parts.settings.UseCaptions || !tour.CaptionVisible || parts.captions.Font == nullptr)
        return;
    RECT area = parts.captions.Area;
    DrawOverlayText(parts.graphics, parts.captions.Font, tour.CaptionText, area, DT_CENTER | DT_WORDBREAK,
                    parts.settings.FontColor);
}
