/*
 * Builds one table from both lists, the header first, then the movements, then the cash-outs, each
 * in its given order and not merged by date. Cells are formatted by the csv helpers and
 * csvDocument turns the rows into bytes. Without records the header row is still written.
 */
#include "pages/finances/finances_csv.h"

#include "data/selvane_finances.h"
#include "pages/csv.h"
#include "pages/finances/finance_texts.h"
#include "pages/formatting.h"
#include "pages/statuses.h"

using namespace Qt::StringLiterals;

QByteArray financesCsv(const SelvaneFinances &finances)
{
    QList<QStringList> rows;
    QStringList header;
    // These 11 titles fix the column order; both row lists below must follow it cell for cell.
    for (const QString &title : {u"Type"_s, u"Référence"_s, u"Date"_s, u"Établissement"_s, u"Libellé"_s,
                                 u"Montant"_s, u"Statut"_s, u"Moyen"_s, u"Numéro payé"_s, u"Auteur"_s,
                                 u"Téléphone de l’auteur"_s})
        header << csvText(title);
    rows << header;
    // The two empty cells stand under "Moyen" and "Numéro payé", which a movement does not fill;
    // without them the author would slide into the wrong columns.
    for (const SelvaneMovement &movement : finances.movements)
        rows << QStringList{csvText(u"Mouvement"_s), csvText(movementReference(movement.id)),
                            csvDate(movement.createdAt), csvText(movement.selvaneName),
                            csvText(movement.label), csvAmount(movement.amount),
                            csvText(financeStatusTone(movement.status).label), {}, {},
                            csvText(movement.authorName.trimmed()), csvText(movement.authorPhone.trimmed())};
    for (const SelvaneCashout &cashout : finances.cashouts)
        rows << QStringList{csvText(u"Retrait"_s), csvText(cashoutReference(cashout.id)),
                            csvDate(cashout.createdAt), csvText(cashout.selvaneName),
                            csvText(cashoutTitle(cashout)), csvAmount(cashout.amount),
                            csvText(financeStatusTone(cashout.status).label),
                            csvText(cashoutMethodLabel(cashout.method)), csvText(cashout.phone.trimmed()),
                            csvText(cashout.authorName.trimmed()), csvText(cashout.authorPhone.trimmed())};
    return csvDocument(rows);
}
