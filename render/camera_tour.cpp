#include "render/camera_tour.h"

#include "app/skyvane_state.h"

void BuildBuiltInStops()
{
}

void CreateCaptionFont()
{
}

void AdvanceTour()
{
}

void DrawFpsOverlay()
{
}

void DrawCaption()
{
}

void CancelTourMove()
{
}
