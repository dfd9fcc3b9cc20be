/*
 * Maps each layer kind to its table; any unnamed value gets the classic table.
 */
#include "desktop/layer_kinds.h"

const DesktopLayerKind& LayerKindOf(LayerKind kind)
{
    switch (kind) {
    case LayerKind::BehindIcons: return BehindIconsLayer;
    case LayerKind::Win24H2: return Win24H2Layer;
    case LayerKind::Classic: break;
    }
    return ClassicLayer;
}
