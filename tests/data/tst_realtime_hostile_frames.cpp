#include "data/selvane_realtime.h"

#include "support/log_recorder.h"
#include "support/realtime_event_recorder.h"
#include "support/socketio_peer.h"

#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

constexpr auto kOpen =
    R"(0{"sid":"e1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})";

QString orderFrame(qint64 deliveryId, const QString &extra = {})
{
    return u"42[\"notification\",{\"data\":{\"type\":\"food_order_pending_validation\",\"delivery_id\":%1%2}}]"_s
        .arg(deliveryId)
        .arg(extra);
}

QString nestedLists(int depth)
{
    return QString(depth, u'[') + QString(depth, u']');
}

QList<qint64> announcedIds(const RealtimeEventRecorder &recorder)
{
    QList<qint64> ids;
    for (const SelvaneRealtimeEvent &event : recorder.events()) {
        if (event.type() == SelvaneRealtimeEventType::NewOrder)
            ids.append(event.deliveryId().value_or(0));
    }
    return ids;
}

// A scripted Engine.IO server over a real WebSocket: for the frames no real socket.io server sends.
// Each connection gets its script: frames before the open packet, the open packet, and frames after
// the client's connect packet has been accepted.
class ScriptedEngineIoServer : public QObject
{
public:
    struct Script
    {
        QStringList beforeOpen;
        QString open = QString::fromLatin1(kOpen);
        QStringList afterConnect;
    };

    struct Connection
    {
        QStringList received; // text frames from the client, in order
        bool connectAccepted = false;
        bool closed = false;
    };

    ScriptedEngineIoServer()
        : m_server(u"scripted"_s, QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this,
                [this] { accept(m_server.nextPendingConnection()); });
    }

    // The sockets go first: closing them reports to this server, whose records must still be there.
    ~ScriptedEngineIoServer() override
    {
        for (QWebSocket *socket : findChildren<QWebSocket *>(Qt::FindDirectChildrenOnly)) {
            socket->disconnect(this);
            delete socket;
        }
    }

    QString url() const { return u"http://127.0.0.1:"_s + QString::number(m_server.serverPort()); }
    // Scripts for the connections to come, in order; later connections get a plain open packet.
    void enqueue(Script script) { m_scripts.append(std::move(script)); }
    const QList<Connection> &connections() const { return m_connections; }

private:
    void accept(QWebSocket *socket)
    {
        socket->setParent(this);
        const qsizetype index = m_connections.size();
        m_connections.append(Connection{});
        const Script script = m_scripts.isEmpty() ? Script{} : m_scripts.takeFirst();
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket, index, script](const QString &frame) {
                    m_connections[index].received.append(frame);
                    if (!frame.startsWith(u"40"_s) || m_connections[index].connectAccepted)
                        return;
                    m_connections[index].connectAccepted = true;
                    socket->sendTextMessage(u"40{\"sid\":\"s%1\"}"_s.arg(index));
                    for (const QString &hostile : script.afterConnect)
                        socket->sendTextMessage(hostile);
                });
        connect(socket, &QWebSocket::disconnected, this,
                [this, index] { m_connections[index].closed = true; });
        for (const QString &frame : script.beforeOpen)
            socket->sendTextMessage(frame);
        socket->sendTextMessage(script.open);
    }

    QWebSocketServer m_server;
    QList<Script> m_scripts;
    QList<Connection> m_connections;
};

} // namespace

// Frames a server or a tampered link could send: none may end the program or stop the next order
// from being announced.
class TestRealtimeHostileFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileFrames_data()
    {
        QTest::addColumn<QStringList>("beforeOpen");
        QTest::addColumn<QString>("open");        // empty: the usual open packet
        QTest::addColumn<QStringList>("hostile"); // after the connect packet is accepted, before order 11
        QTest::addColumn<QList<qint64>>("announced");
        QTest::addColumn<int>("connections");
        QTest::addColumn<int>("logged"); // lines telling of unreadable packets

        const QStringList none;
        const QString usualOpen;
        // Event list, payload and data are three levels: 253 lists inside make 256.
        QTest::newRow("256 levels read")
            << none << usualOpen << QStringList{orderFrame(10, u",\"x\":"_s + nestedLists(253))}
            << QList<qint64>{10, 11} << 1 << 0;
        QTest::newRow("257 levels ignored")
            << none << usualOpen << QStringList{orderFrame(10, u",\"x\":"_s + nestedLists(254))}
            << QList<qint64>{11} << 1 << 1;
        QTest::newRow("150,000 levels ignored")
            << none << usualOpen << QStringList{u"42[\"notification\","_s + nestedLists(150000) + u']'}
            << QList<qint64>{11} << 1 << 1;
        QTest::newRow("150,000 levels in the order's data ignored")
            << none << usualOpen
            << QStringList{orderFrame(10, u",\"customer_name\":"_s + nestedLists(150000))}
            << QList<qint64>{11} << 1 << 1;
        QTest::newRow("raw NUL ignored")
            << none << usualOpen << QStringList{orderFrame(10) + QChar(0) + u"{}"_s} << QList<qint64>{11} << 1
            << 1;
        // One line a minute tells of them, not one a packet.
        QTest::newRow("a hundred unreadable packets, one line")
            << none << usualOpen << QStringList(100, QString(orderFrame(10) + QChar(0))) << QList<qint64>{11}
            << 1 << 1;
        QTest::newRow("arabic-indic digit type ignored")
            << none << usualOpen << QStringList{u"4٤[\"notification\",{}]"_s, u"4２[\"notification\",{}]"_s}
            << QList<qint64>{11} << 1 << 1;
        // A ping before the open packet has no session to keep alive; answering it and arming the
        // watchdog with no setting used to end the session at once.
        QTest::newRow("early ping ignored")
            << QStringList{u"2"_s, u"2"_s} << usualOpen << none << QList<qint64>{11} << 1 << 0;
        // Zero ping settings would make the watchdog fire at once; the open packet is unreadable, and
        // the next connection, with sound settings, carries the order.
        QTest::newRow("zero ping settings refused")
            << none << u"0{\"sid\":\"z\",\"upgrades\":[],\"pingInterval\":0,\"pingTimeout\":0}"_s << none
            << QList<qint64>{11} << 2 << 0;
        // A watchdog of hours would leave a frozen server unnoticed for as long.
        QTest::newRow("ping settings over two minutes refused")
            << none << u"0{\"sid\":\"z\",\"upgrades\":[],\"pingInterval\":120001,\"pingTimeout\":20000}"_s
            << none << QList<qint64>{11} << 2 << 0;
    }
    void hostileFrames()
    {
        QFETCH(QStringList, beforeOpen);
        QFETCH(QString, open);
        QFETCH(QStringList, hostile);
        QFETCH(QList<qint64>, announced);
        QFETCH(int, connections);
        QFETCH(int, logged);

        LogRecorder log;
        ScriptedEngineIoServer server;
        ScriptedEngineIoServer::Script first{beforeOpen, open.isEmpty() ? QString::fromLatin1(kOpen) : open,
                                             hostile};
        if (connections == 1)
            first.afterConnect.append(orderFrame(11));
        server.enqueue(first);
        server.enqueue({{}, QString::fromLatin1(kOpen), {orderFrame(11)}});

        SelvaneRealtimeService service(server.url(), quickTimings(5000ms));
        RealtimeEventRecorder recorder(&service);
        service.connect(u"tok-1"_s);

        QTRY_COMPARE_WITH_TIMEOUT(announcedIds(recorder), announced, 10000);
        // Nothing more comes, and the connection that carried the order is still up.
        QTest::qWait(300);
        QCOMPARE(announcedIds(recorder), announced);
        QCOMPARE(server.connections().size(), connections);
        QVERIFY(!server.connections().constLast().closed);
        // A connection whose open packet was refused never sent its connect packet.
        for (qsizetype i = 0; i + 1 < server.connections().size(); ++i)
            QVERIFY(!server.connections().at(i).connectAccepted);
        // No pong before the open packet.
        QVERIFY(!server.connections().constFirst().received.contains(u"3"_s));
        QCOMPARE(log.messages(u"selvane.socket"_s, QtWarningMsg, u"Paquet Socket.IO illisible"_s).size(),
                 logged);
    }

    // A message far beyond any notification is refused by the socket before it is read: the connection
    // is dropped, comes back, and the next order is announced. Against the real socket.io server.
    void oversizedMessageRefused_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::newRow("2 MiB") << 2 * 1024 * 1024;
        QTest::newRow("1 MiB and a byte") << 1024 * 1024 + 1;
    }
    void oversizedMessageRefused()
    {
        QFETCH(int, bytes);
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService service(peer.url(), quickTimings(5000ms));
        RealtimeEventRecorder recorder(&service);
        service.connect(u"tok-1"_s);
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnectionCount(), 1, 10000);

        // The message is `42["notification",{"pad":"…"}]`, padded to the size.
        Json payload = {{"pad", ""}};
        const std::size_t around = 2 + Json::array({"notification", payload}).dump().size();
        payload["pad"] = std::string(std::size_t(bytes) - around, 'x');
        const Json big = Json::array({payload});
        QVERIFY(peer.emitEvent(u"notification"_s, big));
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections().size(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnectionCount(), 1, 10000);

        QVERIFY(peer.emitEvent(
            u"notification"_s,
            Json::array({{{"data", {{"type", "food_order_pending_validation"}, {"delivery_id", 12}}}}})));
        QTRY_COMPARE_WITH_TIMEOUT(announcedIds(recorder), QList<qint64>{12}, 10000);
        QCOMPARE(recorder.count(SelvaneRealtimeEventType::Resync), 1);
    }

    // The largest message allowed is read whole.
    void messageAtTheLimitRead()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService service(peer.url(), quickTimings(5000ms));
        RealtimeEventRecorder recorder(&service);
        service.connect(u"tok-1"_s);
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnectionCount(), 1, 10000);

        // `42["notification",{"data":{…,"delivery_id":13,"pad":"…"}}]` at exactly 1 MiB.
        Json payload = {
            {"data", {{"type", "food_order_pending_validation"}, {"delivery_id", 13}, {"pad", ""}}}};
        const std::size_t around = 2 + Json::array({"notification", payload}).dump().size();
        payload["data"]["pad"] = std::string(1024 * 1024 - around, 'x');
        QVERIFY(peer.emitEvent(u"notification"_s, Json::array({payload})));
        QTRY_COMPARE_WITH_TIMEOUT(announcedIds(recorder), QList<qint64>{13}, 10000);
        QCOMPARE(peer.connections().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRealtimeHostileFrames)
#include "tst_realtime_hostile_frames.moc"
