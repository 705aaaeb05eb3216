#include "power_broadcast.h"

bool IsResumeBroadcast(UINT message, WPARAM wParam)
{
    return message == WM_POWERBROADCAST &&
           (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND);
}
