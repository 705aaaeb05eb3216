#include "portal/recent_ids.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// A clock the test moves by hand.
struct HandClock
{
    std::chrono::steady_clock::time_point now{};
    RecentIds::Clock clock()
    {
        return [this] { return now; };
    }
};

} // namespace

// What the portal remembers of past orders forgets them after two days, or beyond a few thousand.
class TestRecentIds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forgetsByAgeAndBeyondCapacity()
    {
        HandClock hand;
        RecentIds ids(48h, 3, hand.clock());
        ids.insert(1);
        hand.now += 47h;
        ids.insert(2);
        QVERIFY(ids.contains(1));
        hand.now += 1h;
        QVERIFY(!ids.contains(1));
        QVERIFY(ids.contains(2));

        // Seen again: young again.
        ids.insert(2);
        hand.now += 47h;
        QVERIFY(ids.contains(2));

        // A fourth id pushes out the one added longest ago.
        ids.insert(3);
        ids.insert(4);
        ids.insert(5);
        QCOMPARE(ids.ids(), QSet<qint64>({3, 4, 5}));
        QCOMPARE(ids.size(), 3);

        ids.remove(4);
        QVERIFY(!ids.contains(4));
        QCOMPARE(ids.size(), 2);
    }

    // Three weeks of a busy restaurant, one order every five minutes, each seen a dozen times by the
    // reloads: the set holds about two days of them, never more than its capacity.
    void staysBoundedOverWeeks()
    {
        HandClock hand;
        RecentIds ids(RecentIds::kMaxAge, RecentIds::kCapacity, hand.clock());
        for (qint64 order = 1; order <= 21 * 24 * 12; ++order) {
            hand.now += 5min;
            for (int seen = 0; seen < 12; ++seen)
                ids.insert(order);
        }
        QCOMPARE(ids.size(), 2 * 24 * 12);
        QVERIFY(ids.contains(21 * 24 * 12));
        QVERIFY(!ids.contains(19 * 24 * 12));

        RecentIds small(RecentIds::kMaxAge, 100, hand.clock());
        for (qint64 order = 1; order <= 10000; ++order)
            small.insert(order);
        QCOMPARE(small.size(), 100);
        QVERIFY(small.contains(10000) && small.contains(9901) && !small.contains(9900));
    }
};

QTEST_GUILESS_MAIN(TestRecentIds)
#include "tst_recent_ids.moc"
