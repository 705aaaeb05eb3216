/*
 * Turns a cash-out into the general FinanceDetails description, which the base dialog receives and
 * displays. All that is particular to cash-outs is in detailsOf; the class adds no state or
 * behaviour of its own.
 */
#include "pages/finances/cashout_details_dialog.h"

#include "data/selvane_finances.h"
#include "pages/formatting.h"

using namespace Qt::StringLiterals;

// detailsOf runs before the base class is built, which is possible because it is static and uses
// nothing of the dialog.
CashoutDetailsDialog::CashoutDetailsDialog(const SelvaneCashout &cashout, QWidget *parent)
    : FinanceDetailsDialog(detailsOf(cashout), parent)
{}

FinanceDetails CashoutDetailsDialog::detailsOf(const SelvaneCashout &cashout)
{
    FinanceDetails details;
    details.title = u"Détail du retrait "_s + QString::number(cashout.id);
    details.heading = cashoutTitle(cashout);
    details.subheading = cashoutReference(cashout.id) + u" · "_s + formatDate(cashout.createdAt);
    details.tone = cashoutTone();
    details.amount = formatCfa(cashout.amount);
    details.status = cashout.status;
    details.items = {
        {u"storefront"_s, u"Établissement"_s, cashout.selvaneName},
        {u"person"_s, u"Demandé par"_s,
         financeAuthorText(cashout.authorName, cashout.authorPhone, u"Compte partenaire"_s)},
    };
    // The number paid to, only when it is not the requester's own.
    const QString recipient = cashout.phone.trimmed();
    // Both numbers are trimmed for the comparison, so a stray space does not make the requester's
    // own number appear as a second one.
    if (!recipient.isEmpty() && recipient != cashout.authorPhone.trimmed())
        details.items.append({u"smartphone"_s, u"Numéro destinataire"_s, cashout.phone});
    if (cashout.updatedAt)
        details.items.append({u"update"_s, u"Mis à jour"_s, formatDate(*cashout.updatedAt)});
    return details;
}
