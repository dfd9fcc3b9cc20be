#include "desktop/layer_choice.h"

LayerKind ChooseLayerKind(DesktopLayerSetting setting, const ShellOffer& offer)
{
    switch (setting) {
    case DesktopLayerSetting::Classic: return LayerKind::Classic;
    case DesktopLayerSetting::BehindIcons: return LayerKind::BehindIcons;
    case DesktopLayerSetting::Win24H2: return LayerKind::Win24H2;
    case DesktopLayerSetting::Auto: break;
    }
    if (!offer.CompositionStaysOn)
        return LayerKind::Classic;
    // The tree tells, not the version number: some builds before 24H2
    // already have the newer tree.
    return offer.WorkerInProgMan ? LayerKind::Win24H2 : LayerKind::BehindIcons;
}
