/*
 * Puts an order's kitchen ticket behind a popup menu, with one entry to print and two to save a
 * PDF, and behind Ctrl+P. Both routes first build a KitchenTicket from the stored order and
 * preparation time, then open a dialog that does not block; the dialog's callback holds its own
 * copy of that ticket. With no printer installed, printing turns into the receipt PDF save, whose
 * result comes back through the saved or saveFailed signal.
 */
#include "pages/ticket/kitchen_ticket_button.h"

#include "widgets/snackbar_host.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShortcut>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

KitchenTicketButton::KitchenTicketButton(const SelvaneOrder &order, QWidget *parent)
    : ActionButton(u"Imprimer le ticket"_s, ActionButton::Variant::Outlined, parent)
    , m_order(order)
    , m_menu(new QMenu(this))
{
    setObjectName(u"ticketButton"_s);
    setIconName(u"print"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(u"Imprimer ou enregistrer le ticket cuisine (Ctrl+P)"_s);

    QAction *print = m_menu->addAction(u"Imprimer…"_s, this, &KitchenTicketButton::printTicket);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Some platforms leave shortcuts out of context menus, so the hint is asked for here.
    print->setShortcutVisibleInContextMenu(true);
    m_menu->addAction(u"Enregistrer en PDF (ticket 80 mm)…"_s, this,
                      [this] { saveTicket(TicketPaper::Receipt80mm); });
    m_menu->addAction(u"Enregistrer en PDF (A4)…"_s, this, [this] { saveTicket(TicketPaper::A4); });
    // The menu opens 4 pixels under the button: for a height of 40, at y = 44 in the button's own
    // coordinates.
    connect(this, &QPushButton::clicked, this,
            [this] { m_menu->popup(mapToGlobal(QPoint(0, height() + 4))); });

    // Ctrl+P works without opening the menu, as long as the window shows the button.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    // This context fires whichever widget of the window has the focus, hence the check below that
    // the button is visible and enabled.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (isVisible() && isEnabled())
            printTicket();
    });
}

KitchenTicket KitchenTicketButton::ticket() const
{
    // The print time is a default argument, evaluated anew at each call, so each ticket carries
    // the moment it was asked for.
    return KitchenTicket(m_order, m_preparationMinutes);
}

void KitchenTicketButton::printTicket()
{
    // The print dialog would open on nothing to print to, or not at all.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        if (SnackbarHost *messages = SnackbarHost::of(this))
            messages->showMessage(kNoPrinterMessage);
        saveTicket(TicketPaper::Receipt80mm);
        return;
    }
    // The printer lives as long as the dialog that sets it up.
    auto *dialog = new QPrintDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Imprimer le ticket "_s + m_order.code());
    dialog->printer()->setDocName(u"Ticket "_s + m_order.code());
    const KitchenTicket printed = ticket();
    // accepted is overloaded, and qOverload<> picks the form without arguments. The ticket is
    // captured by value, so a preparation time set while the dialog is open does not change what
    // is printed.
    connect(dialog, qOverload<>(&QPrintDialog::accepted), dialog,
            [dialog, printed] { printed.print(*dialog->printer()); });
    dialog->open();
}

void KitchenTicketButton::saveTicket(TicketPaper paper)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const KitchenTicket saved = ticket();
    auto *dialog = new QFileDialog(window(), u"Enregistrer le ticket en PDF"_s,
                                   QDir(folder).filePath(saved.suggestedFileName()), u"PDF (*.pdf)"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "ticket" becomes "ticket.pdf".
    dialog->setDefaultSuffix(u"pdf"_s);
    // With the button as context, nothing is written if it is destroyed before a file is chosen.
    // The captured ticket hides the signal of the same name, hence this->saved below.
    connect(dialog, &QFileDialog::fileSelected, this, [this, saved, paper](const QString &path) {
        if (saved.writePdf(path, paper))
            Q_EMIT this->saved(path);
        else
            Q_EMIT saveFailed(path);
    });
    dialog->open();
}
