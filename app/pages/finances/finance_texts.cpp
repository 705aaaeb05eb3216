/*
 * Turns records into the wording, symbols and colours used to present them; isCredit is the one
 * test behind both the tone and the "+", so the arrow and the sign cannot disagree.
 */
#include "pages/finances/finance_texts.h"

#include "data/selvane_finances.h"
#include "pages/formatting.h"
#include "theme/app_colors.h"

using namespace Qt::StringLiterals;

// The fallback of -1 makes the comparison fail when wholeFrancs gives no value, so such a movement
// takes the debit branch everywhere.
bool isCredit(const SelvaneMovement &movement)
{
    // Judged on the amount shown, so a debit never reads "0 F CFA"; an unreadable amount is neither.
    return wholeFrancs(movement.amount).value_or(-1) >= 0;
}

FinanceTone movementTone(const SelvaneMovement &movement)
{
    if (isCredit(movement))
        return {u"south_west"_s, AppColors::kGreen, AppColors::kGreenTint};
    return {u"north_east"_s, AppColors::kOrange, AppColors::kOrangeTint};
}

FinanceTone cashoutTone()
{
    return {u"north_east"_s, AppColors::kOrange, AppColors::kOrangeTint};
}

QString movementAmountText(const SelvaneMovement &movement)
{
    return (isCredit(movement) ? u"+"_s : QString()) + formatCfa(movement.amount);
}

QString cashoutTitle(const SelvaneCashout &cashout)
{
    return u"Retrait "_s + cashoutMethodLabel(cashout.method);
}

QString financeListDetail(const QString &selvaneName, const QDateTime &createdAt)
{
    return selvaneName + u" · "_s + formatDate(createdAt);
}

QString movementReference(qint64 id)
{
    return u"#MVT-"_s + QString::number(id);
}

QString cashoutReference(qint64 id)
{
    return u"#RET-"_s + QString::number(id);
}

// The phone is added after the fallback too: a blank name, the phone " 12 " and the fallback "X"
// give "X · 12", and with a blank phone just "X".
QString financeAuthorText(const QString &name, const QString &phone, const QString &fallback)
{
    const QString who = name.trimmed();
    const QString number = phone.trimmed();
    QString text = who.isEmpty() ? fallback : who;
    if (!number.isEmpty())
        text += u" · "_s + number;
    return text;
}
