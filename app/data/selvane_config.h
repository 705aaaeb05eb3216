#pragma once

#include <QString>

// The backend and realtime URLs: build-time defaults, overridable by environment variables of the
// same names for development and tests. One trailing "/" is removed.
QString selvaneApiBaseUrl();
QString selvaneRealtimeUrl();

// Whether the bearer token may travel to this URL: https (or wss) anywhere; http (or ws) only to this
// machine (localhost, 127.0.0.0/8, ::1), where nothing crosses a network. Anything else, an unreadable
// URL included, is refused.
bool isSafeServerUrl(const QString &url);

// The URL as it may be logged and shown: without user information (a password may hide there), query
// or fragment (a token may).
QString displayableServerUrl(const QString &url);
