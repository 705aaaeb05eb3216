#pragma once

#include "data/selvane_orders.h"
#include "pages/ticket/kitchen_ticket.h"
#include "widgets/action_button.h"

#include <optional>

class QMenu;

// "Imprimer le ticket": a menu to print the order's kitchen ticket through the system's print dialog
// (Ctrl+P, from anywhere in the window that shows the button) or to save it as a PDF, 80 mm or A4. Where
// no printer is installed, printing says so and offers the 80 mm PDF instead.
class KitchenTicketButton : public ActionButton
{
    Q_OBJECT

public:
    static inline const QString kNoPrinterMessage =
        QStringLiteral("Aucune imprimante n’est installée\u00A0: enregistrez le ticket en PDF.");

    explicit KitchenTicketButton(const SelvaneOrder &order, QWidget *parent = nullptr);

    // The preparation time, once it is known (the order was validated here).
    void setPreparationMinutes(std::optional<int> minutes) { m_preparationMinutes = minutes; }
    std::optional<int> preparationMinutes() const { return m_preparationMinutes; }

    // The ticket as it would print now.
    KitchenTicket ticket() const;
    QMenu *ticketMenu() const { return m_menu; }

public Q_SLOTS:
    // Opens the print dialog and prints once it is accepted; without a printer, the PDF save instead.
    void printTicket();
    // Asks where to save the PDF, then writes it.
    void saveTicket(TicketPaper paper);

Q_SIGNALS:
    // A PDF was written (path) or could not be.
    void saved(const QString &path);
    void saveFailed(const QString &path);

private:
    SelvaneOrder m_order;
    std::optional<int> m_preparationMinutes;
    QMenu *m_menu;
};
