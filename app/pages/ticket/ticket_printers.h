#pragma once

#include "data/selvane_orders.h"

#include <QPrinter>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class UserPreferences;

// The printers a ticket can go to without a dialog, and how one is opened: the system's by default. Both
// functions are called on a worker thread at validation (printValidatedTicket).
struct TicketPrinters
{
    std::function<QStringList()> names;
    std::function<std::unique_ptr<QPrinter>(const QString &name)> open;

    static TicketPrinters system();
};

// The printer a validated order's ticket goes to: none when the merchant did not ask for it, or when the
// printer chosen is not among `printers` (any more).
std::optional<QString> ticketPrinterInUse(const UserPreferences &preferences, const QStringList &printers);

// Prints the ticket of `order`, validated with `preparationMinutes`, on the printer chosen in
// `preferences`, without a dialog. The ticket and the choice are taken here, at once; the printers are
// looked up and the ticket laid out and sent on a worker thread, so that a slow or unreachable printer holds
// neither the window nor the ringing nor the realtime link. Resumes on the calling thread: nothing when
// printing at validation is off; otherwise the failure's text for a bottom message when the printer is gone
// or refused it, or none once it is printed.
QCoro::Task<std::optional<QString>> printValidatedTicket(const SelvaneOrder &order, int preparationMinutes,
                                                         const UserPreferences &preferences,
                                                         TicketPrinters printers);
