// How the two charts read their records: the day's orders by local hour (with the rule that says whether
// the newest orders reach back to the day's start), and the confirmed credits by local day. The tests run
// at Europe/Paris (see tests/CMakeLists.txt), whose clocks change on 30 March and 26 October 2025.

#include "data/selvane_coercions.h"
#include "data/selvane_finances.h"
#include "data/selvane_orders.h"
#include "pages/dashboard/orders_by_hour.h"
#include "pages/finances/revenue_by_day.h"

#include <QStringList>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// For text with a Z or an offset. The clock-change rows need it: on 26 October 2025, 00:30Z and
// 01:30Z both read 02:30 in Paris, which a local text could not tell apart.
QDateTime utc(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toUTC();
}

// Without an offset, the text reads as the machine's local time.
QDateTime local(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

// An order of kitchen stage and status `state`: "waiting", "preparing", "delivered" or "cancelled".
SelvaneOrder order(qint64 id, const QDateTime &created, const QString &state = u"delivered"_s)
{
    SelvaneOrder result;
    result.id = id;
    result.createdAt = created;
    // This is the state that the charts count as waiting; "preparing" below already counts as
    // settled.
    if (state == u"waiting") {
        result.foodOrderStatus = u"pending_validation"_s;
        result.status = u"pending"_s;
    } else if (state == u"preparing") {
        result.foodOrderStatus = u"preparing"_s;
        result.status = u"in_progress"_s;
    } else {
        // Any other word goes into the status unchanged, which is how one row gets a "refunded"
        // order.
        result.foodOrderStatus = u"ready"_s;
        result.status = state;
    }
    return result;
}

// `count` delivered orders, one a minute going back from `newest`.
QList<SelvaneOrder> ordersBackFrom(const QDateTime &newest, int count)
{
    // Newest first, with ids falling from 1000. Three orders from 12:29 are 1000 at 12:29, 999 at
    // 12:28 and 998 at 12:27; a count of 0 gives an empty list.
    QList<SelvaneOrder> orders;
    for (int index = 0; index < count; ++index)
        orders.append(order(1000 - index, newest.addSecs(-60 * index)));
    return orders;
}

// "hour=settled+waiting" for each hour with orders, in order.
QString hours(const OrdersByHour &orders)
{
    QStringList parts;
    for (int hour = 0; hour < 24; ++hour) {
        if (orders.countAt(hour) > 0)
            parts << u"%1=%2+%3"_s.arg(hour).arg(orders.settled.at(size_t(hour))).arg(orders.waiting.at(size_t(hour)));
    }
    return parts.join(u' ');
}

// The sign tells a credit from a debit. The status defaults to the one that counts as revenue, so
// rows name it only when it matters.
SelvaneMovement movement(double amount, const QDateTime &created, const QString &status = u"confirmed"_s)
{
    SelvaneMovement result;
    result.amount = amount;
    result.createdAt = created;
    result.status = status;
    return result;
}

// "day.month=amount" for each day with revenue, in order.
QString days(const RevenueByDay &revenue)
{
    QStringList parts;
    // The index is the number of days after firstDay, so the date printed is worked out from the
    // position alone.
    for (qsizetype index = 0; index < revenue.amounts.size(); ++index) {
        // Days at zero are left out. A NaN is unequal to zero, so a spoilt sum would be printed
        // and fail the comparison. Amounts are rounded to whole numbers, as 1038568.4 to 1038568.
        if (revenue.amounts.at(index) != 0)
            parts << revenue.firstDay.addDays(index).toString(u"d.M"_s) + u'=' +
                         QString::number(revenue.amounts.at(index), 'f', 0);
    }
    return parts.join(u' ');
}

// Put in through %1 so that the non-breaking space can be seen in the expected texts; a plain
// space there would look alike and fail.
const QString kNbsp = u"\u00A0"_s;

} // namespace

// Several slots bear the name of the function they test and hide it inside the class, so those
// calls need the leading "::". The current time or day is passed in as an argument, which keeps
// the results independent of the date on which the tests run.
class TestChartBinning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ordersByHour_data()
    {
        QTest::addColumn<QList<SelvaneOrder>>("orders");
        QTest::addColumn<QDateTime>("now");
        // An input, telling whether orders older than those in the list may exist. wholeDay below
        // is the answer expected from it and from the orders.
        QTest::addColumn<bool>("mayHaveOlder");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<bool>("wholeDay");
        QTest::addColumn<QString>("caption");

        // The "now" of most rows, 12:30 despite its name. It fixes which day is today and which
        // hour is the current one.
        const QDateTime noon = local(u"2025-03-07T12:30:00"_s);
        // With nothing to count there is no busiest hour, so the caption ends after the total.
        QTest::newRow("empty day") << QList<SelvaneOrder>{} << noon << false << QString() << true
                                   << u"0 commande aujourd’hui"_s;
        // Older orders may exist, yet the one of 23:50 proves that the list goes back past
        // midnight, so the day is whole. Hour 0 gets one settled order from 00:10 and one waiting
        // from 00:59:59.
        QTest::newRow("across midnight: yesterday's orders stay out, and show the day is whole")
            << QList<SelvaneOrder>{order(1, local(u"2025-03-06T23:50:00"_s)),
                                   order(2, local(u"2025-03-07T00:10:00"_s)),
                                   order(3, local(u"2025-03-07T00:59:59"_s), u"waiting"_s)}
            << noon << true << u"0=1+1"_s << true
            << u"2 commandes aujourd’hui · pic à 0%1h (2 commandes)"_s.arg(kNbsp);
        // 23:30Z on the 6th is 00:30 in Paris on the 7th, so it belongs to today. 11:05+02:00 is
        // 09:05Z, or 10:05 in Paris.
        QTest::newRow("times with an offset are read in local time")
            << QList<SelvaneOrder>{order(1, utc(u"2025-03-06T23:30:00Z"_s)),
                                   order(2, utc(u"2025-03-07T11:05:00+02:00"_s))}
            << noon << false << u"0=1+0 10=1+0"_s << true
            << u"2 commandes aujourd’hui · pic à 0%1h (1 commande)"_s.arg(kNbsp);
        // Hour 11 has one settled ("preparing") and one waiting, hour 12 has two delivered. Both
        // reach 2, so the peak is 11. The cancelled and refunded orders count neither in the hours
        // nor in the total of 4.
        QTest::newRow("waiting on top, cancelled left out, the earliest of equal peaks")
            << QList<SelvaneOrder>{order(1, local(u"2025-03-07T11:10:00"_s), u"preparing"_s),
                                   order(2, local(u"2025-03-07T11:40:00"_s), u"waiting"_s),
                                   order(3, local(u"2025-03-07T12:05:00"_s)),
                                   order(4, local(u"2025-03-07T12:06:00"_s)),
                                   order(5, local(u"2025-03-07T12:10:00"_s), u"cancelled"_s),
                                   order(6, local(u"2025-03-07T12:11:00"_s), u"refunded"_s)}
            << noon << false << u"11=1+1 12=2+0"_s << true
            << u"4 commandes aujourd’hui · pic à 11%1h (2 commandes)"_s.arg(kNbsp);
        // The epoch stands for a missing date. Taken as a real one it would lie before midnight
        // and wrongly prove the day whole. The caption still counts both orders received, though
        // only one has an hour.
        QTest::newRow("an order without a date belongs to no hour and reaches back to nothing")
            << QList<SelvaneOrder>{order(1, selvaneEpoch()), order(2, local(u"2025-03-07T09:00:00"_s))} << noon
            << true << u"9=1+0"_s << false << u"Les 2 dernières commandes · pic à 9%1h (1 commande)"_s.arg(kNbsp);
        // Being later than today, order 1 is dropped from the hours and from the total.
        QTest::newRow("an order of tomorrow (a clock ahead) is not today's")
            << QList<SelvaneOrder>{order(1, local(u"2025-03-08T00:05:00"_s)),
                                   order(2, local(u"2025-03-07T12:20:00"_s))}
            << noon << false << u"12=1+0"_s << true
            << u"1 commande aujourd’hui · pic à 12%1h (1 commande)"_s.arg(kNbsp);
        // The 100 minutes run from 12:29 back to 10:50: 30 orders in hour 12, 60 in hour 11 and 10
        // in hour 10. None is from yesterday, so the caption speaks of the last 100 orders instead
        // of today's.
        QTest::newRow("100 orders that do not reach midnight")
            << ordersBackFrom(local(u"2025-03-07T12:29:00"_s), 100) << noon << true << u"10=10+0 11=60+0 12=30+0"_s
            << false << u"Les 100 dernières commandes · pic à 11%1h (60 commandes)"_s.arg(kNbsp);
        // From 01:00 back to 23:21: one order in hour 1, 60 in hour 0 and 39 yesterday. Those 39
        // make the day whole and leave 61 for the caption.
        QTest::newRow("100 orders of which the oldest is of yesterday")
            << ordersBackFrom(local(u"2025-03-07T01:00:00"_s), 100) << noon << true << u"0=60+0 1=1+0"_s << true
            << u"61 commandes aujourd’hui · pic à 0%1h (60 commandes)"_s.arg(kNbsp);
        // No order reaches midnight here either, but mayHaveOlder is false, and that alone makes
        // the day whole.
        QTest::newRow("fewer orders than asked: all of them, the day is whole")
            << ordersBackFrom(local(u"2025-03-07T12:29:00"_s), 3) << noon << false << u"12=3+0"_s << true
            << u"3 commandes aujourd’hui · pic à 12%1h (3 commandes)"_s.arg(kNbsp);
        // 30 March 2025: 02:00 becomes 03:00, so the hour of 2 is empty.
        QTest::newRow("clocks forward")
            << QList<SelvaneOrder>{order(1, utc(u"2025-03-29T23:30:00Z"_s)),
                                   order(2, utc(u"2025-03-30T00:59:00Z"_s)),
                                   order(3, utc(u"2025-03-30T01:00:00Z"_s))}
            << local(u"2025-03-30T10:00:00"_s) << false << u"0=1+0 1=1+0 3=1+0"_s << true
            << u"3 commandes aujourd’hui · pic à 0%1h (1 commande)"_s.arg(kNbsp);
        // 26 October 2025: 03:00 becomes 02:00, so the hour of 2 comes twice.
        QTest::newRow("clocks back")
            << QList<SelvaneOrder>{order(1, utc(u"2025-10-26T00:30:00Z"_s)),
                                   order(2, utc(u"2025-10-26T01:30:00Z"_s)),
                                   order(3, utc(u"2025-10-26T02:30:00Z"_s))}
            << local(u"2025-10-26T10:00:00"_s) << false << u"2=2+0 3=1+0"_s << true
            << u"3 commandes aujourd’hui · pic à 2%1h (2 commandes)"_s.arg(kNbsp);
    }

    void ordersByHour()
    {
        QFETCH(QList<SelvaneOrder>, orders);
        QFETCH(QDateTime, now);
        QFETCH(bool, mayHaveOlder);
        // This local hides the helper of the same name, hence ::hours in the comparison.
        QFETCH(QString, hours);
        QFETCH(bool, wholeDay);
        QFETCH(QString, caption);

        const OrdersByHour result = ::ordersByHour(orders, now, mayHaveOlder);
        QCOMPARE(::hours(result), hours);
        QCOMPARE(result.wholeDay, wholeDay);
        // Comes from now and not from the orders, so it is expected on an empty day as well.
        QCOMPARE(result.currentHour, now.toLocalTime().time().hour());
        // The caption is made from the result alone, so a wrong total, peak or wholeDay shows up
        // here too.
        QCOMPARE(ordersByHourCaption(result), caption);
    }

    void hourSentences()
    {
        // Hour 12 has one settled and one waiting order, hour 13 has one settled, and hour 9 has
        // none.
        const OrdersByHour day = ::ordersByHour({order(1, local(u"2025-03-07T12:05:00"_s)),
                                                 order(2, local(u"2025-03-07T12:15:00"_s), u"waiting"_s),
                                                 order(3, local(u"2025-03-07T13:15:00"_s))},
                                                local(u"2025-03-07T14:00:00"_s), false);
        // The total of 2 includes the waiting order, which is then named separately. The next
        // sentence, with nothing waiting, has no such part.
        QCOMPARE(hourSentence(day, 12), u"12%1h%1: 2 commandes, dont 1 à valider"_s.arg(kNbsp));
        QCOMPARE(hourSentence(day, 13), u"13%1h%1: 1 commande"_s.arg(kNbsp));
        // Zero takes the singular, as French requires.
        QCOMPARE(hourSentence(day, 9), u"9%1h%1: 0 commande"_s.arg(kNbsp));
    }

    void mayHaveOlderOrders_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<qint64>("totalCount");
        QTest::addColumn<bool>("mayHaveOlder");
        // Fewer than the 100 asked for, and the total agrees, so nothing can be left.
        QTest::newRow("all there are") << 42 << qint64(42) << false;
        // A full page counts as possibly cut off, even though the total equals the number sent.
        QTest::newRow("as many as asked") << 100 << qint64(100) << true;
        // The page is far from full, but a total of 500 against 20 sent is enough to expect more.
        QTest::newRow("the backend counts more than it sent") << 20 << qint64(500) << true;
    }

    void mayHaveOlderOrders()
    {
        QFETCH(int, sent);
        QFETCH(qint64, totalCount);
        QFETCH(bool, mayHaveOlder);
        SelvaneOrderPage page;
        page.orders = ordersBackFrom(local(u"2025-03-07T12:00:00"_s), sent);
        page.totalCount = totalCount;
        // The 100 is the number of orders asked for; the "as many as asked" row depends on it.
        QCOMPARE(::mayHaveOlderOrders(page, 100), mayHaveOlder);
    }

    // The dashboard's recent orders and the look-up are not of the same moment: what either shows past
    // waiting is past waiting, and a recent order the look-up has not seen yet counts.
    void ordersSeen()
    {
        // One time for all orders, so the outcome cannot come from comparing dates.
        const QDateTime created = local(u"2025-03-07T12:00:00"_s);
        // Orders 1 and 2 are in both lists with opposite states, so each list is once the one that
        // is further on. Order 3 is only in this list and order 4 only in the other.
        const QList<SelvaneOrder> newest = {order(1, created, u"waiting"_s), order(2, created, u"preparing"_s),
                                            order(3, created, u"waiting"_s)};
        const QList<SelvaneOrder> recent = {order(4, created, u"waiting"_s), order(1, created, u"preparing"_s),
                                            order(2, created, u"waiting"_s)};
        QStringList seen;
        // Inside the loop the variable hides the order() helper.
        for (const SelvaneOrder &order : ::ordersSeen(newest, recent))
            seen << u"%1:%2"_s.arg(order.id).arg(order.isPendingValidation() ? u"waiting"_s : u"past"_s);
        // Each id appears once. The look-up's orders keep their sequence, and the one known only
        // to the recent list follows.
        QCOMPARE(seen, QStringList({u"1:past"_s, u"2:past"_s, u"3:waiting"_s, u"4:waiting"_s}));
    }

    void revenueByDay_data()
    {
        QTest::addColumn<QList<SelvaneMovement>>("movements");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("caption");

        // The 30 days include today, so the first of them is 27 February.
        const QDate today(2025, 3, 28);
        QTest::newRow("empty") << QList<SelvaneMovement>{} << today << QString() << u"0 F CFA sur 30 jours"_s;
        // The 12th sums to 60000 + 38000 = 98000. The debit of the 27th does not cancel the credit
        // of the same day. The total of 1234568.4 is shown rounded.
        QTest::newRow("credits of one day summed")
            << QList<SelvaneMovement>{movement(60000, local(u"2025-03-12T09:00:00"_s)),
                                      movement(38000, local(u"2025-03-12T21:00:00"_s)),
                                      movement(98000, local(u"2025-03-20T10:00:00"_s)),
                                      movement(1038568.4, local(u"2025-03-27T10:00:00"_s)),
                                      movement(-1038568.4, local(u"2025-03-27T11:00:00"_s))}
            << today << u"12.3=98000 20.3=98000 27.3=1038568"_s
            << u"1 234 568 F CFA sur 30 jours · meilleur jour%1: 27 mars, 1 038 568 F CFA"_s.arg(kNbsp);
        // Both days reach 98000, the first only as a sum, so days are compared after adding up
        // their credits.
        QTest::newRow("equal best days: the earliest")
            << QList<SelvaneMovement>{movement(60000, local(u"2025-03-12T09:00:00"_s)),
                                      movement(38000, local(u"2025-03-12T21:00:00"_s)),
                                      movement(98000, local(u"2025-03-20T10:00:00"_s))}
            << today << u"12.3=98000 20.3=98000"_s
            << u"196 000 F CFA sur 30 jours · meilleur jour%1: 12 mars, 98 000 F CFA"_s.arg(kNbsp);
        // Only the last movement counts: its status matches despite the capitals and the
        // surrounding spaces. The zero amount adds nothing.
        QTest::newRow("cash-outs, debits, and credits not confirmed are not revenue")
            << QList<SelvaneMovement>{movement(-45000, local(u"2025-03-20T10:00:00"_s)),
                                      movement(12000, local(u"2025-03-20T11:00:00"_s), u"pending"_s),
                                      movement(9000, local(u"2025-03-20T12:00:00"_s), u"failed"_s),
                                      movement(0, local(u"2025-03-20T13:00:00"_s)),
                                      movement(7000, local(u"2025-03-20T14:00:00"_s), u"  CONFIRMED "_s)}
            << today << u"20.3=7000"_s
            << u"7 000 F CFA sur 30 jours · meilleur jour%1: 20 mars, 7 000 F CFA"_s.arg(kNbsp);
        // Added to a sum, a NaN or an infinity would spoil the day and the total for good, so both
        // have to be dropped before adding.
        QTest::newRow("amounts that are not numbers")
            << QList<SelvaneMovement>{movement(std::numeric_limits<double>::quiet_NaN(),
                                               local(u"2025-03-20T10:00:00"_s)),
                                      movement(std::numeric_limits<double>::infinity(),
                                               local(u"2025-03-20T11:00:00"_s)),
                                      movement(2500, local(u"2025-03-20T12:00:00"_s))}
            << today << u"20.3=2500"_s
            << u"2 500 F CFA sur 30 jours · meilleur jour%1: 20 mars, 2 500 F CFA"_s.arg(kNbsp);
        // Both ends are tested to the minute: 27 February at 00:00 and 28 March at 23:59 are in,
        // the minute before and the minute after are out. The epoch is simply too old. That leaves
        // 2000 + 4000 = 6000.
        QTest::newRow("the 30 days end today: older, undated and later ones stay out")
            << QList<SelvaneMovement>{movement(1000, local(u"2025-02-26T23:59:00"_s)),
                                      movement(2000, local(u"2025-02-27T00:00:00"_s)),
                                      movement(4000, local(u"2025-03-28T23:59:00"_s)),
                                      movement(8000, local(u"2025-03-29T00:00:00"_s)),
                                      movement(16000, selvaneEpoch())}
            << today << u"27.2=2000 28.3=4000"_s
            << u"6 000 F CFA sur 30 jours · meilleur jour%1: 28 mars, 4 000 F CFA"_s.arg(kNbsp);
        // 30 March 2025 lasts 23 hours: a day counted as 24 hours from midnight would move these.
        QTest::newRow("across the change of clocks, by the local day")
            << QList<SelvaneMovement>{movement(1000, utc(u"2025-03-29T23:30:00Z"_s)),
                                      movement(2000, utc(u"2025-03-30T21:59:00Z"_s)),
                                      movement(4000, utc(u"2025-03-30T22:00:00Z"_s)),
                                      movement(8000, utc(u"2025-03-31T21:30:00Z"_s))}
            << QDate(2025, 4, 2) << u"30.3=3000 31.3=12000"_s
            << u"15 000 F CFA sur 30 jours · meilleur jour%1: 31 mars, 12 000 F CFA"_s.arg(kNbsp);
    }

    void revenueByDay()
    {
        QFETCH(QList<SelvaneMovement>, movements);
        QFETCH(QDate, today);
        QFETCH(QString, days);
        QFETCH(QString, caption);

        // Movements are placed by their local calendar date. In the clock-change row, 21:59Z on 30
        // March is 23:59 in Paris and stays on the 30th, while 22:00Z is already midnight of the
        // 31st.
        const RevenueByDay revenue = ::revenueByDay(movements, today);
        // There is an entry for every day of the period, even when there are no movements, so an
        // index can be turned into a date.
        QCOMPARE(revenue.amounts.size(), RevenueByDay::kDays);
        // One less than the length, because today is itself the last day.
        QCOMPARE(revenue.firstDay.addDays(RevenueByDay::kDays - 1), today);
        QCOMPARE(::days(revenue), days);
        QCOMPARE(revenueCaption(revenue), caption);
    }

    void daySentence()
    {
        // Both days asked about below lie within the 30 days that end on 20 December.
        const RevenueByDay revenue =
            ::revenueByDay({movement(98000, local(u"2025-12-12T10:00:00"_s))}, QDate(2025, 12, 20));
        QCOMPARE(::daySentence(revenue, QDate(2025, 12, 12)), u"12 déc.%1: 98 000 F CFA"_s.arg(kNbsp));
        // A day without revenue still gets a sentence, with the amount written as 0.
        QCOMPARE(::daySentence(revenue, QDate(2025, 12, 13)), u"13 déc.%1: 0 F CFA"_s.arg(kNbsp));
    }
};

// No application object is created; the tests call plain functions on values and need no event
// loop.
QTEST_APPLESS_MAIN(TestChartBinning)
#include "tst_chart_binning.moc"
