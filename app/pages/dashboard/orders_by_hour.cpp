/*
 * Counts the orders of one local day by hour and puts the counts into French sentences. ordersSeen
 * first merges two lists that may overlap, ordersByHour sorts the result into the settled and
 * waiting arrays, and the text functions read only that result. The functions keep no state, and
 * the time is passed in, so the same input gives the same counts.
 */
#include "pages/dashboard/orders_by_hour.h"

#include "data/selvane_coercions.h"

#include <QHash>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// The records put the epoch in place of a missing or unreadable date.
bool isDated(const SelvaneOrder &order)
{
    return order.createdAt.isValid() && order.createdAt != selvaneEpoch();
}

} // namespace

int OrdersByHour::total() const
{
    return std::accumulate(settled.cbegin(), settled.cend(), 0) +
           std::accumulate(waiting.cbegin(), waiting.cend(), 0);
}

std::optional<int> OrdersByHour::peakHour() const
{
    std::optional<int> peak;
    for (int hour = 0; hour < 24; ++hour) {
        // The strict comparison keeps the earliest hour: with 9 orders at 12 h and 9 at 19 h, the
        // peak stays 12. Asking for a count above 0 leaves the peak unset on an empty day.
        if (countAt(hour) > 0 && (!peak || countAt(hour) > countAt(*peak)))
            peak = hour;
    }
    return peak;
}

OrdersByHour ordersByHour(const QList<SelvaneOrder> &orders, const QDateTime &now, bool mayHaveOlder)
{
    const QDateTime localNow = now.toLocalTime();
    const QDate today = localNow.date();
    // Where the day began: not always 00:00, where a change of clocks skips midnight.
    const QDateTime dayStart = today.startOfDay();
    OrdersByHour result;
    result.currentHour = localNow.time().hour();
    result.ordersRead = int(orders.size());
    bool reachesDayStart = false;
    for (const SelvaneOrder &order : orders) {
        if (!isDated(order))
            continue;
        // An older order is not counted, but it proves that the list reaches past the start of the
        // day. The test comes before the cancelled one below, so a cancelled order from yesterday
        // is proof too.
        if (order.createdAt < dayStart) {
            reachesDayStart = true;
            continue;
        }
        const QDateTime created = order.createdAt.toLocalTime();
        // The date is compared as well because an order dated after today also passes the test
        // above.
        if (created.date() != today || order.isCancelled())
            continue;
        const auto hour = size_t(created.time().hour());
        ++(order.isPendingValidation() ? result.waiting : result.settled)[hour];
    }
    // With older orders possible and the earliest one read created at 09:10 today, the day is not
    // whole: orders from before 09:10 may be absent from the list.
    result.wholeDay = !mayHaveOlder || reachesDayStart;
    return result;
}

bool mayHaveOlderOrders(const SelvaneOrderPage &page, int pageSizeAsked)
{
    // The second test covers a total that does not exceed what was sent: 100 orders received for
    // 100 asked still count as possibly incomplete.
    return page.totalCount > page.orders.size() || page.orders.size() >= pageSizeAsked;
}

QList<SelvaneOrder> ordersSeen(const QList<SelvaneOrder> &newest, const QList<SelvaneOrder> &recent)
{
    QList<SelvaneOrder> seen = newest;
    // Order id to index in `seen`. The indexes stay right during the merge because new orders go
    // at the end, so the result is not sorted by date; ordersByHour does not need it to be.
    QHash<qint64, qsizetype> placeOf;
    for (qsizetype place = 0; place < seen.size(); ++place)
        placeOf.insert(seen.at(place).id, place);
    for (const SelvaneOrder &order : recent) {
        const auto place = placeOf.constFind(order.id);
        if (place == placeOf.cend())
            seen.append(order);
        else if (!order.isPendingValidation())
            seen[*place] = order;
    }
    return seen;
}

QString hourLabel(int hour)
{
    return QString::number(hour) + u"\u00A0h"_s;
}

QString orderCountText(int count)
{
    return QString::number(count) + (count <= 1 ? u" commande"_s : u" commandes"_s);
}

QString hourSentence(const OrdersByHour &orders, int hour)
{
    // `hour` must be 0 to 23: the counts are read with at(), which throws std::out_of_range for
    // anything else.
    QString sentence = hourLabel(hour) + u"\u00A0: "_s + orderCountText(orders.countAt(hour));
    if (const int waiting = orders.waiting.at(size_t(hour)); waiting > 0)
        sentence += u", dont "_s + QString::number(waiting) + u" à valider"_s;
    return sentence;
}

QString ordersByHourCaption(const OrdersByHour &orders)
{
    QString caption = orders.wholeDay ? orderCountText(orders.total()) + u" aujourd’hui"_s
                                      : orders.ordersRead == 1
                                          ? u"La dernière commande"_s
                                          : u"Les "_s + QString::number(orders.ordersRead) + u" dernières commandes"_s;
    // No peak means no counted order, and the caption then ends after its first part.
    if (const std::optional<int> peak = orders.peakHour())
        caption += u" · pic à "_s + hourLabel(*peak) + u" ("_s + orderCountText(orders.countAt(*peak)) + u')';
    return caption;
}
