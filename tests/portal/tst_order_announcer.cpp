#include "support/page_fixtures.h"

#include "portal/order_announcer.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "7" is order 7 waiting for validation, created 7 minutes after the others' origin; "7@0" the same order
// created before every other.
SelvaneOrder waitingOrder(const QString &spelling)
{
    const QStringList parts = spelling.split(u'@');
    SelvaneOrder order = fixtures::orderInState(parts.first().toLongLong());
    const int minute = parts.size() > 1 ? parts.at(1).toInt() : int(order.id);
    order.createdAt = fixtures::at(3, 12, 0).addSecs(60 * minute);
    return order;
}

QList<SelvaneOrder> waitingOrders(const QStringList &spellings)
{
    QList<SelvaneOrder> orders;
    for (const QString &spelling : spellings)
        orders.append(waitingOrder(spelling));
    return orders;
}

} // namespace

// The announcer driven as the shell drives it, one arrival sequence per row. Steps:
//   take IDS    a dashboard shows these orders waiting (given newest first, as the backend lists them)
//   done ID     an answer shows the order past waiting (validated elsewhere, cancelled)
//   found IDS   the look-up of the newest orders answers: these wait, and it mentions no other waiting
//               order (a backend whose filters leave them out, or a list too short to hold them)
//   failed      the look-up fails
//   ask         a request leaves now (a dashboard, a look-up); "answer IDS" is its answer, showing these
//               orders waiting; "fresh IDS" a request that leaves and answers at once
//   open        the shell opens the alert that was asked for last
//   user ID     the merchant opens a details dialog of the order from a list
//   queue ID    an alert is asked for while another alert is on screen; "queue ID silent" without ringing
//   close       the dialog on screen closes
// The alerts asked for are listed in order; "ID silent" for one that does not ring.
class TestOrderAnnouncer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrivalSequences_data()
    {
        QTest::addColumn<bool>("lookUpOnClose");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("alerts");

        QTest::newRow("two together: both ring, the oldest first")
            << false << QStringList{u"take 2 1"_s, u"open"_s, u"close"_s, u"open"_s, u"close"_s}
            << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("oldest by creation, not by id")
            << false << QStringList{u"take 9 4@0"_s, u"open"_s, u"close"_s, u"open"_s, u"close"_s}
            << QStringList{u"4"_s, u"9"_s};
        QTest::newRow("two behind an open alert both follow it")
            << false << QStringList{u"take 1"_s, u"open"_s,  u"take 2 1"_s, u"take 3 2 1"_s, u"close"_s,
                                    u"open"_s,   u"close"_s, u"open"_s,     u"close"_s}
            << QStringList{u"1"_s, u"2"_s, u"3"_s};
        QTest::newRow("three waiting at start-up open in turn")
            << false << QStringList{u"take 3 2 1"_s, u"open"_s, u"close"_s, u"open"_s,
                                    u"close"_s,      u"open"_s, u"close"_s}
            << QStringList{u"1"_s, u"2"_s, u"3"_s};
        QTest::newRow("one asked at a time, until it has opened")
            << false << QStringList{u"take 1"_s, u"take 2 1"_s, u"take 3 2 1"_s} << QStringList{u"1"_s};
        QTest::newRow("closed with Fermer: never again")
            << false << QStringList{u"take 1"_s, u"open"_s, u"close"_s, u"take 1"_s, u"found 1"_s}
            << QStringList{u"1"_s};
        QTest::newRow("validated elsewhere before its turn")
            << false << QStringList{u"take 2 1"_s, u"open"_s, u"done 2"_s, u"close"_s} << QStringList{u"1"_s};
        QTest::newRow("a late answer does not bring a settled order back")
            << false << QStringList{u"take 2 1"_s, u"open"_s, u"done 2"_s, u"take 2"_s, u"close"_s}
            << QStringList{u"1"_s};
        QTest::newRow("the look-up after a close puts newer orders behind")
            << true << QStringList{u"take 2 1"_s, u"open"_s, u"close"_s, u"found 3 2"_s}
            << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("the look-up after a close no longer lists an order: it still rings")
            << true << QStringList{u"take 2 1"_s, u"open"_s,  u"close"_s,  u"found 3"_s,
                                   u"open"_s,     u"close"_s, u"failed"_s, u"open"_s}
            << QStringList{u"1"_s, u"2"_s, u"3"_s};
        QTest::newRow("the next turn waits for the look-up")
            << true << QStringList{u"take 2 1"_s, u"open"_s, u"close"_s} << QStringList{u"1"_s};
        QTest::newRow("a failed look-up still lets the next one ring")
            << true << QStringList{u"take 2 1"_s, u"open"_s, u"close"_s, u"failed"_s}
            << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("no look-up after a close with nobody waiting")
            << true << QStringList{u"take 1"_s, u"open"_s, u"close"_s, u"take 2"_s}
            << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("a dashboard's order opens without waiting for the look-up; an older one found follows")
            << false << QStringList{u"take 5"_s, u"found 5 2@0"_s, u"open"_s, u"close"_s}
            << QStringList{u"5"_s, u"2"_s};
        // A backend whose "in_progress" lists only orders in preparation, or a look-up that says nothing of
        // the orders waiting: only a reply showing an order past waiting takes it out of the line.
        QTest::newRow("strict backend: none of the waiting orders looked up, each rings in turn")
            << true << QStringList{u"take 3 2 1"_s, u"found"_s, u"open"_s,  u"close"_s, u"found"_s,
                                   u"open"_s,       u"close"_s, u"found"_s, u"open"_s,  u"close"_s}
            << QStringList{u"1"_s, u"2"_s, u"3"_s};
        QTest::newRow("strict backend: a reply shows an order settled, it leaves the line")
            << true << QStringList{u"take 3 2 1"_s, u"found"_s, u"open"_s, u"done 2"_s,
                                   u"close"_s,      u"found"_s, u"open"_s, u"close"_s}
            << QStringList{u"1"_s, u"3"_s};
        QTest::newRow("strict backend: answers seen again announce no order twice")
            << true << QStringList{u"take 2 1"_s, u"open"_s,  u"take 2 1"_s, u"close"_s,    u"found"_s,
                                   u"open"_s,     u"close"_s, u"take 2 1"_s, u"found 2 1"_s}
            << QStringList{u"1"_s, u"2"_s};
        // A dialog read from a list gives way to the alert: the shell closes it when the alert comes.
        QTest::newRow("a details dialog read from a list holds no alert")
            << false << QStringList{u"user 5"_s, u"take 1"_s} << QStringList{u"1"_s};
        QTest::newRow("a details dialog opened while an alert is on its way: the alert still comes, once")
            << false << QStringList{u"take 1"_s, u"user 5"_s, u"close"_s, u"open"_s, u"close"_s}
            << QStringList{u"1"_s};
        QTest::newRow("a details dialog does not announce its order")
            << false << QStringList{u"user 5"_s, u"close"_s, u"take 5"_s} << QStringList{u"5"_s};
        QTest::newRow("alerts queued behind an alert, ringing or not, follow it oldest first")
            << false
            << QStringList{u"take 1"_s, u"open"_s,  u"queue 8 silent"_s, u"queue 7"_s,
                           u"close"_s,  u"open"_s,  u"close"_s,          u"open"_s}
            << QStringList{u"1"_s, u"7"_s, u"8 silent"_s};
        QTest::newRow("a queued alert asked once for ringing keeps ringing")
            << false << QStringList{u"take 1"_s, u"open"_s, u"queue 8"_s, u"queue 8 silent"_s, u"close"_s}
            << QStringList{u"1"_s, u"8"_s};
        // After a close, the next alert waits for the look-up only until an answer asked for since then
        // shows its order waiting (the dashboard reloaded after a validation answers first).
        QTest::newRow("an answer asked since the close opens the next at once")
            << true << QStringList{u"take 2 1"_s, u"open"_s, u"close"_s, u"fresh 3 2"_s}
            << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("an answer asked before the close vouches for nothing")
            << true << QStringList{u"take 2 1"_s, u"open"_s, u"ask"_s, u"close"_s, u"answer 2"_s}
            << QStringList{u"1"_s};
        QTest::newRow("while the look-up runs, an order vouched for goes before an older one not")
            << true
            << QStringList{u"take 2 1"_s, u"open"_s,  u"take 3 2 1"_s, u"close"_s,
                           u"fresh 3"_s,  u"open"_s,  u"found 3 2"_s,  u"close"_s, u"failed"_s, u"open"_s}
            << QStringList{u"1"_s, u"3"_s, u"2"_s};
    }

    void arrivalSequences()
    {
        QFETCH(bool, lookUpOnClose);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, alerts);

        OrderAnnouncer announcer;
        QSignalSpy due(&announcer, &OrderAnnouncer::alertDue);
        if (lookUpOnClose)
            connect(&announcer, &OrderAnnouncer::lookUpWanted, &announcer, &OrderAnnouncer::lookUpStarted);
        QList<qint64> opened;
        quint64 askedAt = 0;
        for (const QString &step : std::as_const(steps)) {
            QStringList words = step.split(u' ');
            const QString verb = words.takeFirst();
            if (verb == u"take") {
                announcer.takeOrders(waitingOrders(words));
            } else if (verb == u"done") {
                announcer.takeOrders(
                    {fixtures::orderInState(words.first().toLongLong(), u"preparing"_s, u"in_progress"_s)});
            } else if (verb == u"found") {
                announcer.takeOrders(waitingOrders(words));
                announcer.lookUpEnded();
            } else if (verb == u"failed") {
                announcer.lookUpEnded();
            } else if (verb == u"ask") {
                askedAt = announcer.answerEpoch();
            } else if (verb == u"answer") {
                announcer.takeOrders(waitingOrders(words), askedAt);
            } else if (verb == u"fresh") {
                announcer.takeOrders(waitingOrders(words), announcer.answerEpoch());
            } else if (verb == u"open") {
                QVERIFY2(!due.isEmpty(), "no alert was asked for");
                const auto order = due.last().first().value<SelvaneOrder>();
                announcer.dialogOpened(order, true);
                opened << order.id;
            } else if (verb == u"user") {
                announcer.dialogOpened(waitingOrder(words.first()), false);
            } else if (verb == u"queue") {
                announcer.queueAlert(waitingOrder(words.first()), words.size() < 2);
            } else {
                QCOMPARE(verb, u"close"_s);
                announcer.dialogClosed();
            }
        }

        QStringList asked;
        for (const QList<QVariant> &signal : std::as_const(due)) {
            const QString id = QString::number(signal.at(0).value<SelvaneOrder>().id);
            asked << (signal.at(1).toBool() ? id : id + u" silent"_s);
        }
        QCOMPARE(asked, alerts);
        // Nothing opened twice, and whatever opened counts as announced.
        QCOMPARE(QSet<qint64>(opened.cbegin(), opened.cend()).size(), opened.size());
        for (qint64 id : std::as_const(opened))
            QVERIFY(announcer.announcedOrderIds().contains(id));
    }

    // A look-up is worth it only when a close leaves orders in line.
    void aLookUpIsWantedWhenOrdersWaitAtAClose()
    {
        OrderAnnouncer announcer;
        QSignalSpy lookUps(&announcer, &OrderAnnouncer::lookUpWanted);
        announcer.takeOrders({waitingOrder(u"1"_s)});
        announcer.dialogOpened(waitingOrder(u"1"_s), true);
        announcer.dialogClosed();
        QCOMPARE(lookUps.count(), 0);
        announcer.takeOrders(waitingOrders({u"3"_s, u"2"_s}));
        announcer.dialogOpened(waitingOrder(u"2"_s), true);
        QCOMPARE(announcer.line(), QList<SelvaneOrder>{waitingOrder(u"3"_s)});
        announcer.dialogClosed();
        QCOMPARE(lookUps.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOrderAnnouncer)
#include "tst_order_announcer.moc"
