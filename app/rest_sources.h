// Where the rest conditions come from: the system's power status, the
// shell's notification state and the session's remote flag, each read
// through one small table of calls so that a test can answer them itself.
#pragma once
#include <windows.h>

#include "app/rest_rules.h"

struct RestSources {
    bool (*OnBattery)();
    bool (*EnergySaverOn)();
    bool (*FullScreenApp)();
    bool (*RemoteSession)();
};

// The system's answers: GetSystemPowerStatus, SHQueryUserNotificationState
// and GetSystemMetrics(SM_REMOTESESSION).
const RestSources& SystemRestSources();

// Installs a test's table (null: the system's again).
void SetRestSources(const RestSources* sources);

// The facts as the sources in use say them now.
RestFacts ReadRestFacts();

// The energy saver's own notice (PBT_POWERSETTINGCHANGE): the power status
// is read again on it.
extern const GUID PowerSavingStatusSetting;
