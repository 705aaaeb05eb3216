/*
 * Turns raw amounts, dates and order fields into the French texts the pages show. Amounts pass
 * through wholeFrancs, which rounds and range-checks them, then formatInteger, which groups the
 * digits, so the signed and balance texts agree on what counts as zero. Payment methods and
 * statuses are trimmed and lowercased before they are matched. The functions share no changing
 * state.
 */
#include "pages/formatting.h"

#include "data/selvane_orders.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 12> kMonths = {
    u"janv."_s, u"févr."_s, u"mars"_s,  u"avr."_s, u"mai"_s,  u"juin"_s,
    u"juil."_s, u"août"_s,  u"sept."_s, u"oct."_s, u"nov."_s, u"déc."_s,
};

QString normalised(const QString &text)
{
    return text.trimmed().toLower();
}

// "wave" and the three spellings of Orange Money, or none.
std::optional<QString> knownWalletLabel(const QString &normalisedMethod)
{
    if (normalisedMethod == u"wave")
        return u"Wave"_s;
    if (normalisedMethod == u"orange_money" || normalisedMethod == u"orange-money" ||
        normalisedMethod == u"orange money")
        return u"Orange Money"_s;
    return std::nullopt;
}

// An unknown method comes back trimmed and lowercased, whereas cashoutMethodLabel returns it as it
// was sent.
QString paymentMethodLabel(const QString &method)
{
    const QString key = normalised(method);
    if (const auto wallet = knownWalletLabel(key))
        return *wallet;
    if (key == u"cash" || key == u"cash_on_delivery")
        return u"Espèces"_s;
    if (key.isEmpty())
        return u"Non renseigné"_s;
    return key;
}

// A blank status matches no case and comes back empty, which paymentLabel relies on to drop the
// separator.
QString paymentStatusLabel(const QString &status)
{
    const QString key = normalised(status);
    if (key == u"paid" || key == u"confirmed")
        return u"payé"_s;
    if (key == u"pending" || key == u"cash_pending")
        return u"en attente"_s;
    if (key == u"failed")
        return u"échoué"_s;
    if (key == u"refunded")
        return u"remboursé"_s;
    return key;
}

} // namespace

std::optional<qint64> wholeFrancs(double amount)
{
    // Beyond 2^53 a double no longer holds every whole number: such an amount would show digits
    // that were never sent.
    constexpr double kLimit = 9007199254740992.0;
    const double rounded = std::round(amount);
    // Written as a negated comparison so that NaN, which fails every ordered comparison, is
    // refused along with the infinities and the amounts that are too large.
    if (!(std::abs(rounded) <= kLimit))
        return std::nullopt;
    return qint64(rounded);
}

QString formatInteger(qint64 value)
{
    // The magnitude as unsigned, so the most negative value has one too.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    const qsizetype count = digits.size();
    QString grouped;
    grouped.reserve(count + count / 3 + 1);
    if (value < 0)
        grouped += u'-';
    for (qsizetype i = 0; i < count; ++i) {
        // A space goes in where the number of digits left is a multiple of three: for 1234567 that
        // is at i = 1 and i = 4, giving 1 234 567.
        if (i > 0 && (count - i) % 3 == 0)
            grouped += u' ';
        grouped += digits[i];
    }
    return grouped;
}

QString formatCfa(double amount)
{
    const std::optional<qint64> francs = wholeFrancs(amount);
    return francs ? formatInteger(*francs) + u" F CFA"_s : u"Montant illisible"_s;
}

QString formatSignedCfa(double amount)
{
    // An unreadable amount counts as 0 here, so no plus sign precedes its message; the minus of a
    // negative amount comes from formatInteger.
    return (wholeFrancs(amount).value_or(0) > 0 ? u"+"_s : QString()) + formatCfa(amount);
}

QString balanceImpactLabel(double availableDelta, double reservedDelta)
{
    // A change that rounds to nothing is no change on screen.
    const auto changed = [](double delta) { return wholeFrancs(delta).value_or(1) != 0; };
    QStringList parts;
    // An unreadable delta falls back to 1 in `changed`, so it is listed with its message instead
    // of passing for no change.
    if (changed(availableDelta))
        parts << u"Disponible "_s + formatSignedCfa(availableDelta);
    if (changed(reservedDelta))
        parts << u"Réservé "_s + formatSignedCfa(reservedDelta);
    return parts.isEmpty() ? u"Aucun changement"_s : parts.join(u" · "_s);
}

QString formatDate(const QDateTime &timestamp)
{
    if (!timestamp.isValid())
        return {};
    const QDateTime local = timestamp.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const auto twoDigits = [](int number) { return QString::number(number).rightJustified(2, u'0'); };
    return formatDayMonth(date) + u' ' + QString::number(date.year()) + u", "_s + twoDigits(time.hour()) +
           u':' + twoDigits(time.minute());
}

QString formatDayMonth(const QDate &date)
{
    if (!date.isValid())
        return {};
    // QDate counts months from 1 and the table from 0, so December reads index 11. The validity
    // check above keeps the index in range.
    return QString::number(date.day()) + u' ' + kMonths[size_t(date.month() - 1)];
}

QString cashoutMethodLabel(const QString &method)
{
    const QString key = normalised(method);
    if (const auto wallet = knownWalletLabel(key))
        return *wallet;
    return key.isEmpty() ? u"mobile"_s : method;
}

QString paymentLabel(const SelvaneOrder &order)
{
    const QString method = paymentMethodLabel(order.paymentMethod);
    const QString status = paymentStatusLabel(order.paymentStatus);
    return status.isEmpty() ? method : method + u" · "_s + status;
}

QString orderReference(const SelvaneOrder &order)
{
    return u"#"_s + order.code();
}

QString orderClientText(const SelvaneOrder &order)
{
    return order.customerName.isEmpty() ? order.customerPhone : order.customerName;
}
