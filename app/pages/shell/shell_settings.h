#pragma once

#include "data/user_preferences.h"
#include "pages/ticket/ticket_printers.h"

#include <chrono>

// Where the signed-in portal keeps the merchant's preferences, the printers a validated order's ticket can
// go to, and how long a minute of the waiting-order reminder lasts: the real ones by default; tests put a
// private file, a PDF printer and a short minute in their place.
struct ShellSettings
{
    QString preferencesPath = UserPreferences::defaultPath();
    TicketPrinters printers = TicketPrinters::system();
    std::chrono::milliseconds reminderMinute = std::chrono::minutes(1);
};
