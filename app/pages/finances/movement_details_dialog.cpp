/*
 * Maps a movement to the FinanceDetails that the base dialog lays out; this class adds only that
 * mapping, with the wording taken from the shared finance texts.
 */
#include "pages/finances/movement_details_dialog.h"

#include "data/selvane_finances.h"
#include "pages/formatting.h"

using namespace Qt::StringLiterals;

MovementDetailsDialog::MovementDetailsDialog(const SelvaneMovement &movement, QWidget *parent)
    : FinanceDetailsDialog(detailsOf(movement), parent)
{}

// Static, as it runs in the constructor's initializer list, before the base dialog exists.
FinanceDetails MovementDetailsDialog::detailsOf(const SelvaneMovement &movement)
{
    FinanceDetails details;
    details.title = u"Détail du mouvement "_s + QString::number(movement.id);
    details.heading = movement.label;
    details.subheading = movementReference(movement.id) + u" · "_s + formatDate(movement.createdAt);
    details.tone = movementTone(movement);
    details.amount = movementAmountText(movement);
    details.status = movement.status;
    // The balance line comes from the two deltas, available and reserved, and not from the amount
    // shown above.
    details.items = {
        {u"storefront"_s, u"Établissement"_s, movement.selvaneName},
        {u"person"_s, u"Auteur"_s,
         financeAuthorText(movement.authorName, movement.authorPhone, u"Système Quenordis"_s)},
        {u"account_balance_wallet"_s, u"Impact sur le solde"_s,
         balanceImpactLabel(movement.availableDelta, movement.reservedDelta)},
    };
    return details;
}
