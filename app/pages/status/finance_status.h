#pragma once

#include "pages/status/status_tone.h"

#include <QString>

// The label and colours of a wallet movement's or cash-out's status, matched without regard to case or
// surrounding spaces; an unknown status keeps its text as received.
StatusTone financeStatusTone(const QString &status);
