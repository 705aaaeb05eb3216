#include "pages/ticket/ticket_printers.h"

#include "data/user_preferences.h"
#include "pages/ticket/kitchen_ticket.h"

#include <QPrinterInfo>
#include <QPromise>
#include <QThreadPool>

#include <QCoroFuture>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Runs `work` on a thread of the pool; the future has its result.
QFuture<bool> offTheUiThread(std::function<bool()> work)
{
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace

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

QCoro::Task<std::optional<QString>> printValidatedTicket(const SelvaneOrder &order, int preparationMinutes,
                                                         const UserPreferences &preferences,
                                                         TicketPrinters printers)
{
    if (!preferences.printsTicketAtValidation())
        co_return std::nullopt;
    const QString chosen = preferences.ticketPrinter();
    const QString failure = u"Le ticket de la commande "_s + order.code() +
                            u" n’a pas pu être imprimé\u00A0: la commande reste validée."_s;
    // Its texts and its time are fixed now; the worker only lays it out for the printer's page and sends it.
    const KitchenTicket ticket(order, preparationMinutes);
    const QString documentName = u"Ticket "_s + order.code();
    // Named, not a temporary of the co_await: g++ 12 may destroy such a temporary twice.
    QFuture<bool> printing = offTheUiThread([ticket, printers = std::move(printers), chosen, documentName] {
        if (!printers.names().contains(chosen))
            return false;
        const std::unique_ptr<QPrinter> printer = printers.open(chosen);
        printer->setDocName(documentName);
        return printer->isValid() && ticket.print(*printer);
    });
    const bool printed = co_await printing;
    co_return printed ? std::nullopt : std::optional<QString>(failure);
}
