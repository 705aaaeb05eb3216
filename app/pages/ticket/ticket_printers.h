#pragma once

#include "data/selvane_orders.h"

#include <QPrinter>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class UserPreferences;

// The printers a ticket can go to without a dialog, and how one is opened: the system's by default.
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
// `preferences`, without a dialog. Nothing when printing at validation is off; otherwise the failure's text
// for a bottom message when the printer refused it, or none once it is printed.
std::optional<QString> printValidatedTicket(const SelvaneOrder &order, int preparationMinutes,
                                            const UserPreferences &preferences, const TicketPrinters &printers);
