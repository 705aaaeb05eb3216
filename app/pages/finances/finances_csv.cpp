#include "pages/finances/finances_csv.h"

#include "data/selvane_finances.h"
#include "pages/finances/finance_texts.h"
#include "pages/formatting.h"
#include "pages/statuses.h"

#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString textCell(QString text)
{
    // A spreadsheet runs a cell that starts like a formula: outside text must stay text.
    static const QString formulaStarts = u"=+-@\t\r"_s;
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        text.prepend(u'\'');
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + text.replace(u'"', u"\"\""_s) + u'"';
    return text;
}

// Up to two decimals, without trailing zeros: -1500 gives "-1500", 2500.5 gives "2500.5".
QString amountCell(double amount)
{
    if (!wholeFrancs(amount))
        return {};
    QString text = QString::number(amount, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0"_s ? u"0"_s : text;
}

QString dateCell(const QDateTime &timestamp)
{
    if (!timestamp.isValid())
        return {};
    // The merchant's own clock time, as the page shows it, with its offset so that nothing is ambiguous.
    const QDateTime local = timestamp.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QByteArray csvLine(const QStringList &cells)
{
    return cells.join(u',').toUtf8() + "\r\n";
}

} // namespace

QByteArray financesCsv(const SelvaneFinances &finances)
{
    QByteArray csv = "\xEF\xBB\xBF";
    QStringList header;
    for (const QString &title : {u"Type"_s, u"Référence"_s, u"Date"_s, u"Établissement"_s, u"Libellé"_s,
                                 u"Montant"_s, u"Statut"_s, u"Moyen"_s, u"Numéro payé"_s, u"Auteur"_s,
                                 u"Téléphone de l'auteur"_s})
        header << textCell(title);
    csv += csvLine(header);
    for (const SelvaneMovement &movement : finances.movements)
        csv += csvLine({textCell(u"Mouvement"_s), textCell(movementReference(movement.id)),
                        dateCell(movement.createdAt), textCell(movement.selvaneName),
                        textCell(movement.label), amountCell(movement.amount),
                        textCell(financeStatusTone(movement.status).label), {}, {},
                        textCell(movement.authorName.trimmed()), textCell(movement.authorPhone.trimmed())});
    for (const SelvaneCashout &cashout : finances.cashouts)
        csv += csvLine({textCell(u"Retrait"_s), textCell(cashoutReference(cashout.id)),
                        dateCell(cashout.createdAt), textCell(cashout.selvaneName),
                        textCell(cashoutTitle(cashout)), amountCell(cashout.amount),
                        textCell(financeStatusTone(cashout.status).label),
                        textCell(cashoutMethodLabel(cashout.method)), textCell(cashout.phone.trimmed()),
                        textCell(cashout.authorName.trimmed()), textCell(cashout.authorPhone.trimmed())});
    return csv;
}

bool writeFinancesCsv(const SelvaneFinances &finances, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(financesCsv(finances)) >= 0 && file.commit();
}
