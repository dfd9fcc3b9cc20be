#include "app/rest_sources.h"

#include <shellapi.h>

// GUID_POWER_SAVING_STATUS, which the compiler's headers do not name.
const GUID PowerSavingStatusSetting = {0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};

namespace {

bool ReadPowerStatus(SYSTEM_POWER_STATUS& status)
{
    return GetSystemPowerStatus(&status) != FALSE;
}

// ACLineStatus 0 is "offline"; 255 (unknown) is a desktop without a battery.
bool SystemOnBattery()
{
    SYSTEM_POWER_STATUS status;
    return ReadPowerStatus(status) && status.ACLineStatus == 0;
}

// The byte the headers still call Reserved1 is SystemStatusFlag: 1 while
// the battery saver is on.
bool SystemEnergySaverOn()
{
    SYSTEM_POWER_STATUS status;
    return ReadPowerStatus(status) && status.Reserved1 == 1;
}

bool SystemFullScreenApp()
{
    QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
    if (FAILED(SHQueryUserNotificationState(&state)))
        return false;
    return NotificationStateHoldsScreen(state);
}

bool SystemRemoteSession()
{
    return GetSystemMetrics(SM_REMOTESESSION) != 0;
}

const RestSources SystemSources = {SystemOnBattery, SystemEnergySaverOn, SystemFullScreenApp, SystemRemoteSession};
const RestSources* g_sources = &SystemSources;

}  // namespace

const RestSources& SystemRestSources()
{
    return SystemSources;
}

void SetRestSources(const RestSources* sources)
{
    g_sources = sources != nullptr ? sources : &SystemSources;
}

RestFacts ReadRestFacts()
{
    return {g_sources->OnBattery(), g_sources->EnergySaverOn(), g_sources->FullScreenApp(),
            g_sources->RemoteSession()};
}
