#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

struct SelvaneCashout;
struct SelvaneMovement;

// How a movement or a cash-out is told: the rows of the finance lists and the detail dialogs share
// these, so a rule has one home.

// The symbol and the two colours of a movement (credit or debit) or of a cash-out.
struct FinanceTone
{
    QString icon;
    QColor accent;
    QColor tint;

    friend bool operator==(const FinanceTone &, const FinanceTone &) = default;
};

// A credit when the amount rounded to the franc is 0 or more, otherwise a debit (an amount that
// cannot be shown counts as a debit, without a "+").
bool isCredit(const SelvaneMovement &movement);
// Credit: down-left arrow in green; debit: up-right arrow in orange.
FinanceTone movementTone(const SelvaneMovement &movement);
// Always the up-right arrow in orange, whatever the status.
FinanceTone cashoutTone();

// "+" for a credit (so 0 shows as "+0 F CFA"), then formatCfa; a debit carries formatCfa's "-".
QString movementAmountText(const SelvaneMovement &movement);
// "Retrait Wave", "Retrait Orange Money", …
QString cashoutTitle(const SelvaneCashout &cashout);
// The establishment, " · " and the date.
QString financeListDetail(const QString &selvaneName, const QDateTime &createdAt);

// "#MVT-<id>" and "#RET-<id>".
QString movementReference(qint64 id);
QString cashoutReference(qint64 id);

// Who caused a movement or asked for a cash-out: the name (trimmed) or `fallback` when blank, then
// " · " and the phone (trimmed) when there is one.
QString financeAuthorText(const QString &name, const QString &phone, const QString &fallback);
