#pragma once
#include "desktop/layer_kind.h"
#include "settings/app_settings.h"

// What this system's desktop offers, as far as the choice of layer goes.
struct ShellOffer {
    // Composition is on and asking to switch it off left it on: the scene
    // behind a keyed "Progman" would never be seen.
    bool CompositionStaysOn = false;
    // The shell draws its wallpaper picture in a "WorkerW" inside "Progman".
    bool WorkerInProgMan = false;
};

// The setting wins when it names a layer; otherwise the system decides.
LayerKind ChooseLayerKind(DesktopLayerSetting setting, const ShellOffer& offer);
