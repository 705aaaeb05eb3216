#pragma once

#include <QString>

// The backend and realtime URLs: build-time defaults, overridable by environment variables of the
// same names for development and tests. One trailing "/" is removed.
QString selvaneApiBaseUrl();
QString selvaneRealtimeUrl();
