#pragma once

// The computer's sleep and power source as Windows tells them to top-level windows. Plain Win32, no Qt.

#include <windows.h>

// Whether a window message says the computer has woken from sleep: WM_POWERBROADCAST with
// PBT_APMRESUMEAUTOMATIC (every wake) or PBT_APMRESUMESUSPEND (a wake the user made, after the first).
bool IsResumeBroadcast(UINT message, WPARAM wParam);

// Whether a window message says the power source may have changed (plugged in, unplugged, battery level):
// WM_POWERBROADCAST with PBT_APMPOWERSTATUSCHANGE.
bool IsPowerStatusBroadcast(UINT message, WPARAM wParam);

// The system's power status reading: the computer runs on battery. False on mains, and when Windows cannot
// tell (a desktop PC says "unknown").
bool IsOnBatteryStatus(const SYSTEM_POWER_STATUS &status);
// The same for the system's power status now; false when it cannot be read.
bool IsOnBattery();
