/*
 * Checks the realtime service's connect, disconnect and dispose from both ends: the peer's list of
 * connections on the server side, the recorder's events on the client side. One peer serves all
 * the tests, while each test gets its own service and recorder. Tests first wait for the peer to
 * count the connection as open, then act. Where nothing should change, a notification round trip
 * or a fixed wait comes before the final counts, so a late effect has time to show.
 */
#include "data/selvane_realtime.h"
#include "data/socketio/socketio_client.h"

#include "harness/await_task.h"
#include "support/log_recorder.h"
#include "support/realtime_event_recorder.h"
#include "support/socketio_peer.h"

#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// The outer array is the event's argument list, as emitEvent takes it. Calls that bypass the wire
// pass the payload alone, as kNewOrder[0].
const Json kNewOrder =
    Json::array({{{"data", {{"type", "food_order_pending_validation"}, {"delivery_id", 3}}}}});

} // namespace

// connect, disconnect and dispose against a real socket.io server.
class TestRealtimeConnection : public QObject
{
    Q_OBJECT

    SocketIoPeer m_peer;
    std::unique_ptr<SelvaneRealtimeService> m_service;
    // Built on the service's raw pointer, so it is declared after the service and goes before it.
    std::unique_ptr<RealtimeEventRecorder> m_recorder;

    // A notification round trip: proves the connection works and lets everything before it settle.
    bool roundTrip()
    {
        // Taken before sending, so events recorded earlier in the test can't satisfy the wait.
        const auto before = m_recorder->events().size();
        return m_peer.emitEvent(u"notification"_s, kNewOrder) &&
               QTest::qWaitFor([&] { return m_recorder->events().size() > before; }, 10000);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_peer.start(), qPrintable(m_peer.errorString())); }

    void init()
    {
        // The peer outlives each test; without this, connections().size() would include those of
        // earlier tests.
        m_peer.forgetConnections();
        // The 50 ms is the reconnection delay, short enough for a fixed wait to span several
        // attempts.
        m_service = std::make_unique<SelvaneRealtimeService>(m_peer.url(), quickTimings(5000ms, 50ms));
        m_recorder = std::make_unique<RealtimeEventRecorder>(m_service.get());
    }

    void cleanup()
    {
        m_recorder.reset();
        m_service.reset();
        // The server sees the close later than the client. Waiting here keeps an old connection
        // out of the next test's open count.
        QTRY_COMPARE(m_peer.openConnectionCount(), 0);
    }

    void logsTheConnection()
    {
        // Must exist before connect, or the line could be logged unrecorded.
        LogRecorder log;
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(log.messages(u"selvane.socket"_s, QtInfoMsg),
                     QStringList{u"Socket partenaire connecté."_s});
        QVERIFY(log.messages(u"selvane.socket"_s, QtWarningMsg).isEmpty());
    }

    void sameTokenKeepsTheSocket()
    {
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        const QPointer socket = m_service->socket();

        // The spaces are trimmed before comparing, so this counts as the token already in use.
        m_service->connect(u" jeton "_s);
        m_service->connect(u"jeton"_s);
        QVERIFY(roundTrip());
        // The QPointer turns null if the first socket is deleted, so a new socket at the same
        // address would not pass for it.
        QCOMPARE(m_service->socket(), socket.data());
        QCOMPARE(m_peer.connections().size(), 1);
    }

    void otherTokenReplacesTheSocket()
    {
        m_service->connect(u"jeton-a"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        const QString firstSid = m_peer.connections().constLast().sid;
        const QPointer first = m_service->socket();

        m_service->connect(u"jeton-b"_s);
        // The list keeps closed connections too: 2 here means the old and the new one, while the
        // open count below returns to 1.
        QTRY_COMPARE(m_peer.connections().size(), 2);
        QVERIFY(m_peer.connections().constLast().auth.value("token", "") == "jeton-b");
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        QTRY_VERIFY(first.isNull());
        QVERIFY(roundTrip());
        // One notification gives one event: the replaced socket must not deliver a second copy.
        QCOMPARE(m_recorder->events().size(), 1);
    }

    void blankTokenChangesNothing_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << u"   "_s;
        QTest::newRow("tabs and new lines") << u"\t\n "_s;
    }
    void blankTokenChangesNothing()
    {
        QFETCH(QString, token);
        m_service->connect(token);
        // Without a connection a blank token creates no socket; further down, with one open, it
        // must neither close nor replace it.
        QVERIFY(!m_service->socket());

        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        const auto *socket = m_service->socket();
        m_service->connect(token);
        QCOMPARE(m_service->socket(), socket);
        QVERIFY(roundTrip());
        QCOMPARE(m_peer.connections().size(), 1);
    }

    void disconnectLeavesNoSocket()
    {
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        const QPointer socket = m_service->socket();
        QStringList reasons;
        // Context object for the connection below. Declared after reasons, it is destroyed first,
        // so the lambda can't append to a dead list.
        QObject listening;
        connect(&m_peer, &SocketIoPeer::connectionClosed, &listening,
                [&reasons](const QString &, const QString &reason) { reasons.append(reason); });

        m_service->disconnect();
        // No wait: the service lets go of the socket within the call, although the socket object
        // itself is deleted later.
        QVERIFY(!m_service->socket());
        QTRY_COMPARE(m_peer.openConnectionCount(), 0);
        // The client left the namespace before closing the transport.
        QCOMPARE(reasons, QStringList{u"client namespace disconnect"_s});
        QTRY_VERIFY(socket.isNull());
        QVERIFY(m_peer.emitEvent(u"notification"_s, kNewOrder));
        QTest::qWait(300);
        QVERIFY(m_recorder->events().isEmpty());

        // The same token opens a new connection here, since no socket is left for it to keep.
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        QVERIFY(roundTrip());
    }

    // After the server disconnects the client, the socket stays down until asked again; then the
    // same socket reconnects.
    void serverDisconnectWaitsForConnect()
    {
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        const QPointer socket = m_service->socket();

        QVERIFY(m_peer.disconnectAll());
        QTRY_VERIFY(!socket->isActive());
        QTest::qWait(500); // ten reconnection delays
        QCOMPARE(m_peer.connections().size(), 1);

        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        QCOMPARE(m_service->socket(), socket.data());
        QCOMPARE(m_peer.connections().size(), 2);
        QVERIFY(roundTrip());
        // A reconnection asked for through connect announces no Resync.
        QCOMPARE(m_recorder->count(SelvaneRealtimeEventType::Resync), 0);
    }

    void disposeTwiceEndsEverything()
    {
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);

        // Queued just before dispose: the event must still reach the recorder, ahead of the close.
        m_service->handleSocketEvent(u"notification"_s, kNewOrder[0]);
        awaitTask(m_service->dispose());
        awaitTask(m_service->dispose());
        QVERIFY(m_service->isDisposed());
        QVERIFY(!m_service->socket());
        QTRY_COMPARE(m_peer.openConnectionCount(), 0);
        QTRY_COMPARE(m_recorder->closedCount(), 1);
        QCOMPARE(m_recorder->eventsBeforeClose(), 1);

        // After dispose both calls are without effect: no socket, no event, no second close.
        m_service->connect(u"jeton"_s);
        m_service->handleSocketEvent(u"notification"_s, kNewOrder[0]);
        QVERIFY(!m_service->socket());
        QTest::qWait(300);
        QCOMPARE(m_peer.connections().size(), 1);
        QCOMPARE(m_recorder->events().size(), 1);
        QCOMPARE(m_recorder->closedCount(), 1);
    }

    // Delivery is never nested in the socket's own handling, so a subscriber may drop the connection.
    void subscriberMayDisconnectFromItsSlot()
    {
        // Runs inside the service's own delivery, so disconnect is called while the service is
        // still on the stack.
        m_recorder->onEvent = [this](const SelvaneRealtimeEvent &) { m_service->disconnect(); };
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        QVERIFY(m_peer.emitEvent(u"notification"_s, kNewOrder));
        QTRY_COMPARE(m_recorder->events().size(), 1);
        QVERIFY(!m_service->socket());
        QTRY_COMPARE(m_peer.openConnectionCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRealtimeConnection)
#include "tst_realtime_connection.moc"
