#include "pages/ticket/ticket_printers.h"

#include "data/user_preferences.h"
#include "pages/ticket/kitchen_ticket.h"

#include <QPrinterInfo>

using namespace Qt::StringLiterals;

TicketPrinters TicketPrinters::system()
{
    return {[] { return QPrinterInfo::availablePrinterNames(); },
            [](const QString &name) {
                auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                printer->setPrinterName(name);
                return printer;
            }};
}

std::optional<QString> ticketPrinterInUse(const UserPreferences &preferences, const QStringList &printers)
{
    const QString chosen = preferences.ticketPrinter();
    if (!preferences.printsTicketAtValidation() || !printers.contains(chosen))
        return std::nullopt;
    return chosen;
}

std::optional<QString> printValidatedTicket(const SelvaneOrder &order, int preparationMinutes,
                                            const UserPreferences &preferences, const TicketPrinters &printers)
{
    if (!preferences.printsTicketAtValidation())
        return std::nullopt;
    const std::optional<QString> printerName = ticketPrinterInUse(preferences, printers.names());
    const QString failure = u"Le ticket de la commande "_s + order.code() +
                            u" n'a pas pu être imprimé : la commande reste validée."_s;
    if (!printerName)
        return failure;
    const std::unique_ptr<QPrinter> printer = printers.open(*printerName);
    printer->setDocName(u"Ticket "_s + order.code());
    if (!printer->isValid() || !KitchenTicket(order, preparationMinutes).print(*printer))
        return failure;
    return std::nullopt;
}
