// When the wallpaper rests: it draws nothing, the last picture stays on the
// screen and the tray shows the covered look, because nobody would see the
// frames or they would cost what the user wants to keep.
#pragma once
#include <windows.h>

#include "settings/app_settings.h"

// What the system says of the machine and the session.
struct RestFacts {
    bool OnBattery;       // running on its battery, not on the mains
    bool EnergySaverOn;   // the battery or energy saver is on
    bool FullScreenApp;   // a full-screen application, a presentation or a busy screen
    bool RemoteSession;   // the session is shown on another computer
};

// A full-screen application always rests the wallpaper; the rest only as
// the settings say.
bool ShouldRest(const RestFacts& facts, const AppSettings& settings);

// Whether the shell's notification state (SHQueryUserNotificationState)
// means that something holds the whole screen.
bool NotificationStateHoldsScreen(int state);
