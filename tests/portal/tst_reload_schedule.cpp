// When the reloads that announce orders leave: never two at once, again after a failure until one is
// answered, and a look-up now and then while the realtime link is up.

#include "portal/reload_schedule.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Short clocks without chance, so that each step's outcome is certain.
constexpr ReloadTimings kTimings{.retryBase = 40ms, .retryMax = 160ms, .safetyNet = 120ms, .jitter = 0.0};

} // namespace

// One script per row. Steps:
//   want        a reload is wanted
//   answered    the reload in flight is answered; "failed" it fails
//   retried     the next reload leaves by itself (waited for)
//   looked      the next look-up is asked for by itself (waited for)
//   quiet MS    MS milliseconds pass and nothing is sent meanwhile
//   up / down   the realtime link comes up / goes down
// Columns: the reloads sent, the look-ups asked for, and whether orders are being checked again at the end.
class TestReloadSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scripts_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("lookUps");
        QTest::addColumn<bool>("rechecking");

        QTest::newRow("one wanted, one sent") << QStringList{u"want"_s} << 1 << 0 << false;
        QTest::newRow("a burst: one in flight, one queued behind it, nothing more")
            << QStringList{u"want"_s,     u"want"_s,     u"want"_s,     u"want"_s,
                           u"answered"_s, u"answered"_s, u"quiet 200"_s}
            << 2 << 0 << false;
        QTest::newRow("a failure is tried again, until answered")
            << QStringList{u"want"_s,    u"failed"_s,   u"retried"_s,  u"failed"_s,
                           u"retried"_s, u"answered"_s, u"quiet 300"_s}
            << 3 << 0 << false;
        QTest::newRow("still failing: still checking")
            << QStringList{u"want"_s, u"failed"_s, u"retried"_s, u"failed"_s} << 2 << 0 << true;
        QTest::newRow("a wish during the wait sends at once")
            << QStringList{u"want"_s, u"failed"_s, u"want"_s} << 2 << 0 << true;
        QTest::newRow("a wish queued behind a failure is served by the retry, not doubled")
            << QStringList{u"want"_s, u"want"_s, u"failed"_s, u"retried"_s, u"quiet 200"_s} << 2 << 0 << true;
        QTest::newRow("the safety net looks up while the link is up")
            << QStringList{u"up"_s, u"looked"_s, u"looked"_s} << 0 << 2 << false;
        QTest::newRow("no safety net while the link is down")
            << QStringList{u"up"_s, u"down"_s, u"quiet 300"_s} << 0 << 0 << false;
    }

    void scripts()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, reloads);
        QFETCH(int, lookUps);
        QFETCH(bool, rechecking);

        ReloadSchedule schedule(kTimings);
        QSignalSpy sent(&schedule, &ReloadSchedule::reloadDue);
        QSignalSpy lookedUp(&schedule, &ReloadSchedule::lookUpDue);
        for (const QString &step : std::as_const(steps)) {
            const QStringList words = step.split(u' ');
            const qsizetype sentBefore = sent.count();
            const qsizetype lookedUpBefore = lookedUp.count();
            if (words.first() == u"want") {
                schedule.request();
            } else if (words.first() == u"answered") {
                schedule.settled(true);
            } else if (words.first() == u"failed") {
                schedule.settled(false);
            } else if (words.first() == u"retried") {
                QVERIFY(sent.wait());
                QCOMPARE(sent.count(), sentBefore + 1);
            } else if (words.first() == u"looked") {
                QVERIFY(lookedUp.wait());
                QCOMPARE(lookedUp.count(), lookedUpBefore + 1);
            } else if (words.first() == u"up") {
                schedule.setConnected(true);
            } else if (words.first() == u"down") {
                schedule.setConnected(false);
            } else {
                QCOMPARE(words.first(), u"quiet"_s);
                QTest::qWait(words.at(1).toInt());
                QCOMPARE(sent.count(), sentBefore);
                QCOMPARE(lookedUp.count(), lookedUpBefore);
            }
        }
        QCOMPARE(sent.count(), reloads);
        QCOMPARE(lookedUp.count(), lookUps);
        QCOMPARE(schedule.isRechecking(), rechecking);
    }

    // The wait before each new try doubles up to its ceiling.
    void retriesBackOff()
    {
        ReloadSchedule schedule(kTimings);
        QSignalSpy sent(&schedule, &ReloadSchedule::reloadDue);
        schedule.request();
        for (const int wait : {40, 80, 160, 160}) {
            const qsizetype before = sent.count();
            schedule.settled(false);
            QTest::qWait(wait / 2);
            QCOMPARE(sent.count(), before);
            QVERIFY(sent.wait());
            QCOMPARE(sent.count(), before + 1);
        }
    }

    void stoppedItAsksNothing()
    {
        ReloadSchedule schedule(kTimings);
        QSignalSpy sent(&schedule, &ReloadSchedule::reloadDue);
        QSignalSpy lookedUp(&schedule, &ReloadSchedule::lookUpDue);
        schedule.setConnected(true);
        schedule.request();
        schedule.settled(false);
        schedule.stop();
        schedule.request();
        QTest::qWait(300);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(lookedUp.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReloadSchedule)
#include "tst_reload_schedule.moc"
