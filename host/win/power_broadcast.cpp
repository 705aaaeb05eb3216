/*
 * Sorts window messages into wake-ups and power status changes, and tells battery from mains by a
 * given or freshly queried status.
 */
#include "power_broadcast.h"

bool IsResumeBroadcast(UINT message, WPARAM wParam)
{
    return message == WM_POWERBROADCAST &&
           (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND);
}

bool IsPowerStatusBroadcast(UINT message, WPARAM wParam)
{
    return message == WM_POWERBROADCAST && wParam == PBT_APMPOWERSTATUSCHANGE;
}

bool IsOnBatteryStatus(const SYSTEM_POWER_STATUS &status)
{
    // ACLineStatus: 0 offline, 1 online, 255 unknown.
    return status.ACLineStatus == 0;
}

bool IsOnBattery()
{
    // A zeroed ACLineStatus reads as battery, so the call's success must be tested before the
    // status.
    SYSTEM_POWER_STATUS status{};
    return GetSystemPowerStatus(&status) && IsOnBatteryStatus(status);
}
