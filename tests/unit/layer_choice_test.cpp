/*
 * Tests ChooseLayerKind over a table of shell states and settings. With the Auto setting the offer
 * decides. Without composition staying on, the choice is Classic whatever the tree; with it, a
 * worker under ProgMan gives Win24H2, and otherwise BehindIcons. Any setting that names a layer is
 * taken as it stands.
 */
#include <gtest/gtest.h>

#include "desktop/layer_choice.h"

namespace {

// Readable names for failure messages; "?" covers a value that is none of the three enumerators.
const char* Name(LayerKind layer)
{
    switch (layer) {
    case LayerKind::Classic: return "classic";
    case LayerKind::BehindIcons: return "behind-icons";
    case LayerKind::Win24H2: return "24h2";
    }
    return "?";
}

TEST(LayerChoice, TheSystemDecidesUnlessTheSettingNamesALayer)
{
    using S = DesktopLayerSetting;
    using L = LayerKind;
    const struct {
        const char* System;
        bool CompositionStaysOn;
        bool WorkerInProgMan;
        S Setting;
        L Expected;
    } cases[] = {
        {"Vista/7: composition switched off", false, false, S::Auto, L::Classic},
        {"no composition, newer tree", false, true, S::Auto, L::Classic},
        {"Windows 10 tree", true, false, S::Auto, L::BehindIcons},
        {"24H2 tree", true, true, S::Auto, L::Win24H2},
        {"Vista/7 forced behind the icons", false, false, S::BehindIcons, L::BehindIcons},
        {"Vista/7 forced 24H2", false, false, S::Win24H2, L::Win24H2},
        {"Windows 10 forced classic", true, false, S::Classic, L::Classic},
        {"Windows 10 forced 24H2", true, false, S::Win24H2, L::Win24H2},
        {"24H2 forced behind the icons", true, true, S::BehindIcons, L::BehindIcons},
        {"24H2 forced classic", true, true, S::Classic, L::Classic},
    };
    for (const auto& c : cases) {
        ShellOffer offer;
        offer.CompositionStaysOn = c.CompositionStaysOn;
        offer.WorkerInProgMan = c.WorkerInProgMan;
        const LayerKind chosen = ChooseLayerKind(c.Setting, offer);
        EXPECT_EQ(c.Expected, chosen) << c.System << ": got " << Name(chosen) << ", expected " << Name(c.Expected);
    }
}

}  // namespace
