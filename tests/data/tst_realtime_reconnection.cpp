#include "data/selvane_realtime.h"
#include "data/socketio/socketio_client.h"

#include "support/log_recorder.h"
#include "support/realtime_event_recorder.h"
#include "support/socketio_peer.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

const auto kSocket = u"selvane.socket"_s;
const auto kRefused = u"Connexion Socket.IO refusée: "_s;
const auto kError = u"Erreur Socket.IO: "_s;

// Quick retries, and an attempt that gives up after a second.
const SocketIoTimings kTimings = quickTimings(1000ms);

} // namespace

// Losing the server and getting it back: refusals, restarts, a frozen server, and the real delays.
class TestRealtimeReconnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedConnectionIsLoggedAndRetried()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        QVERIFY(peer.refuseConnections(u"Jeton invalide"_s));
        LogRecorder log;
        SelvaneRealtimeService service(peer.url(), kTimings);
        RealtimeEventRecorder recorder(&service);

        service.connect(u"jeton"_s);
        // The server would hold a refused transport open for 45 s: retrying this fast means the
        // client closed each one itself. The same refusal is logged once a minute, not per attempt.
        QTRY_VERIFY(peer.refusedCount() >= 3);
        QCOMPARE(log.messages(kSocket, QtWarningMsg, kRefused), QStringList{kRefused + u"Jeton invalide"_s});
        QCOMPARE(peer.openConnectionCount(), 0);
        QVERIFY(recorder.events().isEmpty());

        QVERIFY(peer.acceptConnections());
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        // Connected after failed attempts: events may have been missed meanwhile.
        QTRY_COMPARE(recorder.events(), QList{SelvaneRealtimeEvent::resync()});
    }

    // A refusal text is the peer's: a forged log line, terminal escapes or megabytes stay in one short line.
    void refusalTextIsLoggedBoundedAndEscaped()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        const QString forged = u"Jeton invalide\n[selvane.session] Session ouverte\x1b[2J\u202e"_s;
        QVERIFY(peer.refuseConnections(forged + QString(200000, u'A')));
        LogRecorder log;
        SelvaneRealtimeService service(peer.url(), kTimings);
        service.connect(u"jeton"_s);
        QTRY_VERIFY(peer.refusedCount() >= 3);

        const QStringList lines = log.messages(kSocket, QtWarningMsg, kRefused);
        QCOMPARE(lines.size(), 1);
        const QString line = lines.constFirst();
        QVERIFY2(line.size() < 300, qPrintable(QString::number(line.size())));
        QVERIFY(line.startsWith(kRefused +
                                u"Jeton invalide\\n[selvane.session] Session ouverte\\x1b[2J\\u202e"_s));
        QVERIFY(!line.contains(u'\n') && !line.contains(QChar(0x1b)) && !line.contains(QChar(0x202e)));
    }

    void restartedServerGivesOneResyncPerReconnection()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        LogRecorder log;
        SelvaneRealtimeService service(peer.url(), kTimings);
        RealtimeEventRecorder recorder(&service);
        service.connect(u"jeton"_s);
        QTRY_COMPARE(peer.openConnectionCount(), 1);

        for (int round = 1; round <= 2; ++round) {
            log.clear();
            peer.kill();
            QTRY_COMPARE(log.messages(kSocket, QtWarningMsg, kError).size(), 1);
            // Each outage is logged once: the connection in between made the next refusal news.
            QTRY_COMPARE(log.messages(kSocket, QtWarningMsg, kRefused).size(), 1);
            QVERIFY(recorder.events().size() == round - 1);

            QVERIFY2(peer.restart(), qPrintable(peer.errorString()));
            QTRY_COMPARE(recorder.count(SelvaneRealtimeEventType::Resync), round);
            QTRY_COMPARE(peer.openConnectionCount(), 1);
            QVERIFY(peer.connections().constLast().auth.value("token", "") == "jeton");
        }

        QVERIFY(peer.emitEvent(
            u"notification"_s,
            Json::array({{{"data", {{"type", "food_order_pending_validation"}, {"delivery_id", 9}}}}})));
        QTRY_COMPARE(recorder.events().size(), 3);
        QCOMPARE(recorder.events(), (QList{SelvaneRealtimeEvent::resync(), SelvaneRealtimeEvent::resync(),
                                           SelvaneRealtimeEvent::newOrder(9, std::nullopt)}));
    }

    // A server that lets every connection go at once is not hammered: the delays start over only once a
    // connection has held for `stableAfter`.
    void aConnectionMustHoldBeforeTheDelaysStartOver()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SocketIoTimings timings = kTimings;
        timings.stableAfter = 1000ms;
        SelvaneRealtimeService service(peer.url(), timings);
        service.connect(u"jeton"_s);
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        QList<int> attempts;
        QObject listening;
        connect(service.socket(), &SocketIoClient::reconnectScheduled, &listening,
                [&attempts](int attempt) { attempts << attempt; });
        const auto loseAndComeBack = [&] {
            const qsizetype before = peer.connections().size();
            attempts.clear();
            peer.kill();
            QTRY_VERIFY(!attempts.isEmpty());
            QVERIFY2(peer.restart(), qPrintable(peer.errorString()));
            QTRY_COMPARE_WITH_TIMEOUT(peer.connections().size(), before + 1, 10000);
        };

        // Lost right after coming back: the next delay goes on from where the last one was.
        loseAndComeBack();
        const int firstOutage = attempts.constLast();
        loseAndComeBack();
        QCOMPARE(attempts.constFirst(), firstOutage + 1);

        // Held long enough: the next loss starts from the shortest delay.
        QTest::qWait(int(timings.stableAfter.count()) + 300);
        loseAndComeBack();
        QCOMPARE(attempts.constFirst(), 1);
    }

    // After a sleep or a change of network the connection may be dead without a word: reconnectNow()
    // opens a new one for the same token at once, and once it is up one resync tells that events may have
    // been missed, also when the first attempt is refused and the backoff brings the connection back.
    void reconnectNowOpensANewConnectionAtOnce_data()
    {
        QTest::addColumn<bool>("firstAttemptRefused");
        QTest::newRow("accepted at once") << false;
        QTest::newRow("first attempt refused") << true;
    }

    void reconnectNowOpensANewConnectionAtOnce()
    {
        QFETCH(bool, firstAttemptRefused);
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService service(peer.url(), kTimings);
        RealtimeEventRecorder recorder(&service);
        service.reconnectNow(); // idle: nothing to reconnect
        QVERIFY(!service.socket());

        service.connect(u"jeton"_s);
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        if (firstAttemptRefused)
            QVERIFY(peer.refuseConnections(u"Pas encore"_s));
        service.reconnectNow();
        if (firstAttemptRefused) {
            QTRY_VERIFY(peer.refusedCount() >= 1);
            QVERIFY(peer.acceptConnections());
        }
        QTRY_COMPARE(peer.connections().size(), 2);
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        QCOMPARE(peer.connections().constLast().auth.value("token", ""), "jeton");
        QTRY_COMPARE(recorder.events(), QList{SelvaneRealtimeEvent::resync()});
        QTest::qWait(300);
        QCOMPARE(recorder.events().size(), 1);
    }

    // A stopped server closes nothing: only the missing pings tell, and a connection attempt hangs
    // until the client's own time-out.
    void frozenServerIsDetectedAndReconnected()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start({.pingInterval = 1000ms, .pingTimeout = 1000ms}), qPrintable(peer.errorString()));
        LogRecorder log;
        SelvaneRealtimeService service(peer.url(), kTimings);
        RealtimeEventRecorder recorder(&service);
        service.connect(u"jeton"_s);
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        QTRY_VERIFY(service.socket()->isConnected());

        peer.freeze();
        QTRY_COMPARE(log.messages(kSocket, QtWarningMsg, kError), QStringList{kError + u"ping timeout"_s});
        QVERIFY(!service.socket()->isConnected());
        QTRY_VERIFY(!log.messages(kSocket, QtWarningMsg, kRefused + u"timeout"_s).isEmpty());

        peer.thaw();
        QTRY_COMPARE(recorder.events(), QList{SelvaneRealtimeEvent::resync()});
        QVERIFY(service.socket()->isConnected());
        QTRY_COMPARE(peer.openConnectionCount(), 1);
    }

    // The state of the connection follows the socket: when it went down stays the same across attempts,
    // each wait carries the delay of the next attempt, and a server that sends the client away is told
    // apart from a lost connection.
    void connectionStatesFollowTheSocket()
    {
        using State = SelvaneRealtimeConnection::State;
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService service(peer.url(), kTimings);
        QList<SelvaneRealtimeConnection> seen;
        connect(&service, &SelvaneRealtimeService::connectionChanged, this,
                [&seen](const SelvaneRealtimeConnection &connection) { seen << connection; });
        const auto states = [&seen] {
            QList<State> result;
            for (const SelvaneRealtimeConnection &connection : std::as_const(seen))
                result << connection.state;
            return result;
        };

        service.connect(u"jeton"_s);
        QCOMPARE(service.connection().state, State::Connecting);
        QTRY_COMPARE(states(), (QList{State::Connecting, State::Connected}));
        QVERIFY(seen.first().downSince.isValid());
        QVERIFY(!seen.last().downSince.isValid());

        seen.clear();
        peer.kill();
        QTRY_VERIFY(states().count(State::Waiting) >= 3);
        QVERIFY2(peer.restart(), qPrintable(peer.errorString()));
        QTRY_COMPARE(states().constLast(), State::Connected);
        const QDateTime lost = seen.first().downSince;
        QVERIFY(lost.isValid());
        for (qsizetype index = 0; index + 1 < seen.size(); ++index) {
            const SelvaneRealtimeConnection &step = seen[index];
            QVERIFY(step.state == State::Waiting || step.state == State::Connecting);
            QCOMPARE(step.downSince, lost);
            if (step.state == State::Waiting)
                QVERIFY(step.retryDelay >= 50ms && step.retryDelay <= kTimings.reconnectionDelayMax);
            else
                QCOMPARE(step.retryDelay, 0ms);
        }

        seen.clear();
        QVERIFY(peer.disconnectAll());
        QTRY_COMPARE(states(), QList{State::ClosedByServer});
        QTest::qWait(500); // several reconnection delays: the client stays away
        QCOMPARE(states(), QList{State::ClosedByServer});
        service.disconnect();
        QTRY_COMPARE(states(), (QList{State::ClosedByServer, State::Idle}));
    }

    // With the service's own settings: 1 s doubling, half of it either way, never above 10 s and at the
    // cap between 5 and 10 s.
    void realDelaysStayWithinBounds()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService service(peer.url());
        RealtimeEventRecorder recorder(&service);
        service.connect(u"jeton"_s);
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        const SocketIoClient *socket = service.socket();

        QElapsedTimer clock;
        clock.start();
        qint64 lastFailure = -1;
        int refusals = 0;
        QList<qint64> delays;
        QObject listening;
        connect(socket, &SocketIoClient::disconnected, &listening, [&] { lastFailure = clock.elapsed(); });
        connect(socket, &SocketIoClient::connectError, &listening, [&] {
            lastFailure = clock.elapsed();
            ++refusals;
        });
        connect(socket, &SocketIoClient::reconnectAttempt, &listening,
                [&] { delays.append(clock.elapsed() - lastFailure); });

        // A restart right after the loss.
        peer.kill();
        QVERIFY2(peer.restart(), qPrintable(peer.errorString()));
        const qint64 quickRestart = clock.elapsed();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(SelvaneRealtimeEventType::Resync), 1, 15000);
        const qint64 quickReconnection = clock.elapsed() - quickRestart;

        // The delays start over only once the connection has held for 10 s; before, a server that keeps
        // dropping it at once would be hammered.
        QTest::qWait(10500);

        // A longer outage: four refused attempts, then the server comes back.
        delays.clear();
        refusals = 0;
        peer.kill();
        QTRY_VERIFY_WITH_TIMEOUT(refusals == 4, 40000);
        QVERIFY2(peer.restart(), qPrintable(peer.errorString()));
        const qint64 lateRestart = clock.elapsed();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(SelvaneRealtimeEventType::Resync), 2, 15000);
        const qint64 lateReconnection = clock.elapsed() - lateRestart;

        QStringList shown;
        for (const qint64 delay : std::as_const(delays))
            shown.append(QString::number(delay));
        qInfo("reconnected %lld ms after a restart at once, %lld ms after a restart following four refused "
              "attempts; delays between attempts: %s ms",
              quickReconnection, lateReconnection, qPrintable(shown.join(u", ")));

        // Timers never fire early; a busy machine may make them late.
        constexpr qint64 kLateness = 1000;
        QCOMPARE(delays.size(), 5);
        for (qsizetype attempt = 0; attempt < 4; ++attempt) {
            const qint64 nominal = 1000LL << attempt;
            QVERIFY2(delays[attempt] >= nominal / 2 &&
                         delays[attempt] <= std::min(nominal * 3 / 2, 10000LL) + kLateness,
                     qPrintable(u"attempt %1 after %2 ms"_s.arg(attempt + 1).arg(delays[attempt])));
        }
        // The fifth delay is past the cap: between half and all of it.
        QVERIFY2(delays[4] >= 5000 && delays[4] <= 10000 + kLateness, qPrintable(shown.join(u", ")));
        QVERIFY(quickReconnection <= 10000 + kLateness);
        QVERIFY(lateReconnection <= 10000 + kLateness);
    }
};

QTEST_GUILESS_MAIN(TestRealtimeReconnection)
#include "tst_realtime_reconnection.moc"
