/*
 * IntersectRect fails when they do not overlap, so the whole area is kept.
 */
#include "desktop/layer_window_area.h"

RECT LayerWindowArea(const RECT& parentClient, const RECT& primary, MonitorLayoutSetting layout)
{
    RECT part;
    if (layout == MonitorLayoutSetting::Primary && IntersectRect(&part, &parentClient, &primary))
        return part;
    return parentClient;
}
