#pragma once

#include "data/user_preferences.h"
#include "pages/ticket/ticket_printers.h"
#include "portal/reload_schedule.h"
#include "portal/order_arrival_watch.h"

#include <chrono>

// Where the signed-in portal keeps the merchant's preferences, the printers a validated order's ticket can
// go to, how long a minute of the waiting-order reminder lasts, the clocks of the reloads that announce
// orders and how long the portal may hear nothing before it says that orders no longer arrive: the real ones
// by default; tests put a private file, a PDF printer and short clocks in their place.
struct ShellSettings
{
    QString preferencesPath = UserPreferences::defaultPath();
    TicketPrinters printers = TicketPrinters::system();
    std::chrono::milliseconds reminderMinute = std::chrono::minutes(1);
    ReloadTimings reloads;
    std::chrono::milliseconds ordersSilenceLimit = OrderArrivalWatch::kSilenceLimit;
};
