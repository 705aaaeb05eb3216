/*
 * Turns orders into CSV bytes by collecting rows of already encoded cells and handing them to
 * csvDocument. The cells of a row must keep the order of the header titles, as nothing else ties
 * them together.
 */
#include "pages/orders/orders_csv.h"

#include "pages/csv.h"
#include "pages/formatting.h"
#include "pages/statuses.h"

using namespace Qt::StringLiterals;

QByteArray ordersCsv(const QList<SelvaneOrder> &orders)
{
    QList<QStringList> rows;
    QStringList header;
    for (const QString &title : {u"Référence"_s, u"Date"_s, u"Établissement"_s, u"Client"_s, u"Téléphone"_s,
                                 u"Montant"_s, u"Montant net"_s, u"Paiement"_s, u"Statut"_s})
        header << csvText(title);
    rows << header;
    // The name is left empty when missing, since the phone has its own column.
    for (const SelvaneOrder &order : orders)
        rows << QStringList{csvText(orderReference(order)),          csvDate(order.createdAt),
                            csvText(order.selvaneName),             csvText(order.customerName.trimmed()),
                            csvText(order.customerPhone.trimmed()), csvAmount(order.foodOrderAmount),
                            csvAmount(order.netAmount),             csvText(paymentLabel(order)),
                            csvText(orderStatusTone(order).label)};
    return csvDocument(rows);
}
