/*
 * Pure rules for resting. They join the facts read from the system with the pause settings.
 */
#include "app/rest_rules.h"

#include <shellapi.h>

bool ShouldRest(const RestFacts& facts, const AppSettings& settings)
{
    // A full-screen application rests the wallpaper whatever the settings say; each other fact
    // counts only when its pause setting is on.
    return facts.FullScreenApp || (facts.OnBattery && settings.PauseOnBattery) ||
           (facts.EnergySaverOn && settings.PauseOnEnergySaver) ||
           (facts.RemoteSession && settings.PauseInRemoteSession);
}

bool NotificationStateHoldsScreen(int state)
{
    switch (state) {
    case QUNS_BUSY:
    case QUNS_RUNNING_D3D_FULL_SCREEN:
    case QUNS_PRESENTATION_MODE: return true;
    default: return false;
    }
}
