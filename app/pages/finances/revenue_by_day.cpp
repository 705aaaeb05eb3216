/*
 * Sums confirmed credits into one amount per calendar day and words the result for the chart. In
 * RevenueByDay the position in amounts is the number of days after firstDay, and each lookup
 * relies on that.
 */
#include "pages/finances/revenue_by_day.h"

#include "data/selvane_finances.h"
#include "pages/formatting.h"

#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

double RevenueByDay::total() const
{
    // The start value must be 0.0: with an int 0 each partial sum would be cut to a whole number.
    return std::accumulate(amounts.cbegin(), amounts.cend(), 0.0);
}

// The strict comparison keeps the earliest of equal days: 0, 500, 300, 500 gives the second day.
// With no amount above 0 there is no best day.
std::optional<QDate> RevenueByDay::bestDay() const
{
    std::optional<qsizetype> best;
    for (qsizetype index = 0; index < amounts.size(); ++index) {
        if (amounts.at(index) > 0 && (!best || amounts.at(index) > amounts.at(*best)))
            best = index;
    }
    if (!best)
        return std::nullopt;
    return firstDay.addDays(*best);
}

double RevenueByDay::amountOn(const QDate &day) const
{
    const qint64 index = firstDay.daysTo(day);
    return index >= 0 && index < amounts.size() ? amounts.at(index) : 0.0;
}

// Stricter than isCredit, which accepts 0. The finite check matters because one NaN or infinite
// amount would spoil its day and the total.
bool isConfirmedCredit(const SelvaneMovement &movement)
{
    return movement.status.trimmed().compare(u"confirmed"_s, Qt::CaseInsensitive) == 0 &&
           std::isfinite(movement.amount) && movement.amount > 0;
}

RevenueByDay revenueByDay(const QList<SelvaneMovement> &movements, const QDate &today, int days)
{
    RevenueByDay revenue;
    // By calendar day, not by 24-hour spans: a day of a change of clocks lasts 23 or 25 hours.
    revenue.firstDay = today.addDays(1 - days);
    revenue.amounts.fill(0.0, days);
    for (const SelvaneMovement &movement : movements) {
        if (!isConfirmedCredit(movement))
            continue;
        // The local date decides the day, so 23:30 UTC falls on the next day in a zone one hour
        // ahead.
        const qint64 index = revenue.firstDay.daysTo(movement.createdAt.toLocalTime().date());
        if (index >= 0 && index < days)
            revenue.amounts[index] += movement.amount;
    }
    return revenue;
}

QString daySentence(const RevenueByDay &revenue, const QDate &day)
{
    return formatDayMonth(day) + u"\u00A0: "_s + formatCfa(revenue.amountOn(day));
}

QString revenueCaption(const RevenueByDay &revenue)
{
    QString caption = formatCfa(revenue.total()) + u" sur "_s + QString::number(revenue.amounts.size()) +
                      u" jours"_s;
    if (const std::optional<QDate> best = revenue.bestDay())
        caption += u" · meilleur jour\u00A0: "_s + formatDayMonth(*best) + u", "_s +
                   formatCfa(revenue.amountOn(*best));
    return caption;
}
