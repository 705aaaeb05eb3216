#pragma once

// Keeping the computer from sleeping on its own, as Windows allows a thread to ask. Plain Win32, no Qt.

#include <windows.h>

// SetThreadExecutionState, or a stand-in that records the requests (the Windows checks).
using SetExecutionStateFunction = EXECUTION_STATE(WINAPI *)(EXECUTION_STATE);

// Asks (true) that the system stay awake while the calling thread lives, the display being free to sleep
// (ES_CONTINUOUS | ES_SYSTEM_REQUIRED), or gives that up (false: ES_CONTINUOUS alone). Call from the thread
// that lasts, the UI thread. True when Windows took the request.
bool KeepSystemAwake(bool keep, SetExecutionStateFunction setExecutionState = SetThreadExecutionState);
