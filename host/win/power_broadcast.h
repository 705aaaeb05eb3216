#pragma once

// The computer's sleep as Windows tells it to top-level windows. Plain Win32, no Qt.

#include <windows.h>

// Whether a window message says the computer has woken from sleep: WM_POWERBROADCAST with
// PBT_APMRESUMEAUTOMATIC (every wake) or PBT_APMRESUMESUSPEND (a wake the user made, after the first).
bool IsResumeBroadcast(UINT message, WPARAM wParam);
