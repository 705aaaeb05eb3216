/*
 * Plays scripts of link changes, backend answers and pauses to an OrderArrivalWatch in real time,
 * and checks when it reports orders cut off. The test keeps its own stopwatch and connected flag
 * beside the watch, so that a cut is judged by measured silence and not only by its happening.
 * Steps of a row build on one another, while the next row starts with a new watch. A signal spy
 * collects the changes, compared as a whole at the end.
 */
#include "portal/order_arrival_watch.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Short enough for a quick test, long enough that a busy machine's delays stay well inside it.
constexpr auto kLimit = 400ms;

RealtimeHealth health(RealtimeHealth::State state, std::chrono::milliseconds retryDelay = 0ms)
{
    RealtimeHealth health;
    health.state = state;
    health.retryDelay = retryDelay;
    return health;
}

} // namespace

// The rule "no order can arrive", with a silence limit of 400 ms, one script per row. Steps:
//   connected / reconnecting / offline   the realtime link's health becomes that
//   answer       the backend answers a request
//   idle F       F limits go by
//   flowing      orders can arrive now
//   cut F        orders are cut off at the latest F limits after the last sign of life, not before one limit
//   stop         the portal goes
// The changes told, in order: "cut" or "flowing".
class TestOrderArrivalWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void silenceRule_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("told");

        // The watch starts out unconnected and its silence runs from its creation, so a cut is due
        // with no step before it.
        QTest::newRow("nothing heard from the start") << QStringList{u"cut 3"_s} << QStringList{u"cut"_s};
        QTest::newRow("a connected link never goes silent")
            << QStringList{u"connected"_s, u"idle 3"_s, u"flowing"_s} << QStringList{};
        // The 600 ms spent connected must not count: a cut right at the drop would fail the lower
        // bound of the "cut" step.
        QTest::newRow("the link drops: a limit later")
            << QStringList{u"connected"_s, u"idle 1.5"_s, u"reconnecting"_s, u"cut 3"_s}
            << QStringList{u"cut"_s};
        // The pauses add up to 480 ms, past the limit, but no single gap exceeds about 160 ms.
        QTest::newRow("backend answers carry the portal while the link is down")
            << QStringList{u"reconnecting"_s, u"idle 0.4"_s, u"answer"_s,  u"idle 0.4"_s, u"answer"_s,
                           u"idle 0.4"_s,     u"answer"_s,   u"flowing"_s, u"cut 3"_s}
            << QStringList{u"cut"_s};
        QTest::newRow("an answer lifts the cut-off until the next silence")
            << QStringList{u"cut 3"_s, u"answer"_s, u"flowing"_s, u"cut 3"_s}
            << QStringList{u"cut"_s, u"flowing"_s, u"cut"_s};
        QTest::newRow("the link back lifts it for good")
            << QStringList{u"offline"_s, u"cut 3"_s, u"connected"_s, u"flowing"_s, u"idle 2"_s, u"flowing"_s}
            << QStringList{u"cut"_s, u"flowing"_s};
        // Offline comes 320 ms after the drop. Were it a sign of life, the cut would come at about
        // 720 ms, beyond the 600 ms allowed.
        QTest::newRow("a down link's own changes are no sign of life")
            << QStringList{u"connected"_s, u"reconnecting"_s, u"idle 0.8"_s, u"offline"_s, u"cut 1.5"_s}
            << QStringList{u"cut"_s};
        // Counted from the answer, the cut would come only 200 ms after the drop, too early for
        // the "cut" step.
        QTest::newRow("an answer just before the drop: the silence counts from the drop")
            << QStringList{u"connected"_s, u"answer"_s, u"idle 0.5"_s, u"reconnecting"_s, u"cut 3"_s}
            << QStringList{u"cut"_s};
        QTest::newRow("the portal gone: never cut off")
            << QStringList{u"stop"_s, u"idle 2"_s, u"answer"_s, u"flowing"_s} << QStringList{};
    }
    void silenceRule()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, told);

        OrderArrivalWatch watch(kLimit);
        QSignalSpy changes(&watch, &OrderArrivalWatch::cutOffChanged);
        QElapsedTimer sinceSignOfLife;
        sinceSignOfLife.start();
        bool connected = false;
        for (const QString &step : std::as_const(steps)) {
            const QString verb = step.section(u' ', 0, 0);
            // A step without a number gives 0 here, which only "idle" and "cut" would use.
            const double limits = step.section(u' ', 1, 1).toDouble();
            const auto becomes = [&](RealtimeHealth::State state) {
                const bool nowConnected = state == RealtimeHealth::State::Connected;
                // Only gaining or losing the connection restarts the stopwatch; going from
                // reconnecting to offline leaves it running.
                if (nowConnected != connected)
                    sinceSignOfLife.restart();
                connected = nowConnected;
                // The 1500 ms retry delay outlasts the 1200 ms that "cut 3" allows, so a watch
                // that waited for the retry would fail.
                watch.setRealtimeHealth(health(state, 1500ms));
            };
            if (verb == u"connected"_s) {
                becomes(RealtimeHealth::State::Connected);
            } else if (verb == u"reconnecting"_s) {
                becomes(RealtimeHealth::State::Reconnecting);
            } else if (verb == u"offline"_s) {
                becomes(RealtimeHealth::State::Offline);
            } else if (verb == u"answer"_s) {
                // Restarted before the watch is told, so the measured silence is not shorter than
                // the one the watch counts.
                sinceSignOfLife.restart();
                watch.noteBackendAnswered();
            } else if (verb == u"idle"_s) {
                // qWait keeps the event loop running, without which the watch's timers could not
                // fire.
                QTest::qWait(int(limits * kLimit.count()));
            } else if (verb == u"flowing"_s) {
                QVERIFY2(!watch.isCutOff(), qPrintable(step));
            } else if (verb == u"cut"_s) {
                // Waits 2 seconds beyond the allowed time, so that a late cut fails below with its
                // measured delay and not as a bare timeout.
                QTRY_VERIFY_WITH_TIMEOUT(watch.isCutOff(), int(limits * kLimit.count()) + 2000);
                const qint64 silentFor = sinceSignOfLife.elapsed();
                // The 5% leeway, 380 ms for a limit of 400, covers a coarse Qt timer firing early.
                QVERIFY2(silentFor >= kLimit.count() * 0.95,
                         qPrintable(u"cut off after %1 ms"_s.arg(silentFor)));
                QVERIFY2(silentFor <= limits * kLimit.count(),
                         qPrintable(u"cut off after %1 ms"_s.arg(silentFor)));
            } else if (verb == u"stop"_s) {
                watch.stop();
            } else {
                QFAIL(qPrintable(u"unknown step "_s + step));
            }
        }
        QStringList seen;
        for (const QList<QVariant> &change : std::as_const(changes))
            seen.append(change.at(0).toBool() ? u"cut"_s : u"flowing"_s);
        // Comparing the whole list also catches a repeated signal or a brief cut that the steps
        // did not look at.
        QCOMPARE(seen, told);
    }
};

QTEST_GUILESS_MAIN(TestOrderArrivalWatch)
#include "tst_order_arrival_watch.moc"
