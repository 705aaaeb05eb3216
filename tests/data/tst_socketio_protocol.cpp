/*
 * Checks reading and writing of the Socket.IO text packets, the Engine.IO frames that carry them,
 * the Engine.IO handshake and the delays between reconnection attempts. Everything runs on literal
 * strings and fixed random numbers, so no server, socket or timer takes part. The table-driven
 * tests come in pairs: Qt Test calls the _data slot first, then runs the slot of the same name
 * once per row. Decoding returns an optional, and an empty one means the text was refused.
 */
#include "data/socketio/engineio_packet.h"
#include "data/socketio/socketio_backoff.h"
#include "data/socketio/socketio_packet.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Table columns and QFETCH store values by meta-type, so the enum has to be known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(SocketIoPacket::Type)

namespace {

// Builds valid JSON of exactly `depth` nested lists, the innermost one empty: 3 gives [[[]]].
QString nestedLists(int depth)
{
    return QString(depth, u'[') + QString(depth, u']');
}

} // namespace

// The wire formats as the socket.io 4 server writes them, and the reconnection delays.
class TestSocketIoProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesSocketIoPackets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SocketIoPacket::Type>("type");
        QTest::addColumn<QString>("nsp");
        QTest::addColumn<qint64>("id");    // -1: none
        QTest::addColumn<QString>("data"); // JSON, empty: none

        using T = SocketIoPacket::Type;
        QTest::newRow("connect ack") << u"0{\"sid\":\"abc\"}"_s << T::Connect << u"/"_s << -1LL
                                     << u"{\"sid\":\"abc\"}"_s;
        QTest::newRow("bare connect") << u"0"_s << T::Connect << u"/"_s << -1LL << QString();
        QTest::newRow("server disconnect") << u"1"_s << T::Disconnect << u"/"_s << -1LL << QString();
        QTest::newRow("event") << u"2[\"notification\",{\"data\":{\"delivery_id\":7}}]"_s << T::Event
                               << u"/"_s << -1LL << u"[\"notification\",{\"data\":{\"delivery_id\":7}}]"_s;
        // Only the first digit is the type: 213 reads as type 2 followed by ack id 13.
        QTest::newRow("event with ack id")
            << u"213[\"ping\"]"_s << T::Event << u"/"_s << 13LL << u"[\"ping\"]"_s;
        // The comma ends the namespace, so the 5 after it is the ack id and not part of "/admin".
        QTest::newRow("other namespace")
            << u"2/admin,5[\"x\",1]"_s << T::Event << u"/admin"_s << 5LL << u"[\"x\",1]"_s;
        QTest::newRow("connect error")
            << u"4{\"message\":\"Jeton refusé\",\"data\":{\"code\":4}}"_s << T::ConnectError << u"/"_s << -1LL
            << u"{\"message\":\"Jeton refusé\",\"data\":{\"code\":4}}"_s;
        // The "1-" after type 5 is the attachment count. It must not surface as an ack id, hence
        // -1 here, and the placeholder object stays in the data as it came.
        QTest::newRow("binary event")
            << u"51-[\"file\",{\"_placeholder\":true,\"num\":0}]"_s << T::BinaryEvent << u"/"_s << -1LL
            << u"[\"file\",{\"_placeholder\":true,\"num\":0}]"_s;
    }
    void decodesSocketIoPackets()
    {
        QFETCH(QString, text);
        QFETCH(SocketIoPacket::Type, type);
        QFETCH(QString, nsp);
        QFETCH(qint64, id);
        QFETCH(QString, data);

        const auto packet = SocketIoPacket::decode(text);
        QVERIFY(packet);
        QCOMPARE(packet->type, type);
        QCOMPARE(packet->nsp, nsp);
        // The table's -1 becomes an empty optional, so an id wrongly read as 0 would still fail.
        QCOMPARE(packet->id, id < 0 ? std::nullopt : std::optional(id));
        // Presence is compared first; otherwise a lost payload would just skip the content check
        // below.
        QCOMPARE(packet->data.has_value(), !data.isEmpty());
        if (packet->data)
            QVERIFY2(*packet->data == Json::parse(data.toStdString()), packet->data->dump().c_str());
    }

    void refusesMalformedSocketIoPackets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown type") << u"9"_s;
        QTest::newRow("not a type") << u"x[\"a\"]"_s;
        QTest::newRow("event without list") << u"2{\"a\":1}"_s;
        QTest::newRow("event without name") << u"2[]"_s;
        QTest::newRow("event named by an object") << u"2[{}]"_s;
        QTest::newRow("truncated JSON") << u"2[\"a\""_s;
        QTest::newRow("connect with a list") << u"0[1]"_s;
        QTest::newRow("disconnect with data") << u"1{\"a\":1}"_s;
        QTest::newRow("connect error without data") << u"4"_s;
        QTest::newRow("binary without attachment count") << u"5[\"a\"]"_s;
        // The digits after the type exceed 9223372036854775807, the largest qint64, so the packet
        // is refused instead of getting a wrapped or clamped id.
        QTest::newRow("ack id out of range") << u"299999999999999999999[\"a\"]"_s;
        // Only ASCII digits name a type: QChar::digitValue() would read these as 4 and 2.
        QTest::newRow("arabic-indic digit type") << u"٤{\"message\":\"x\"}"_s;
        QTest::newRow("fullwidth digit type") << u"２[\"notification\",{}]"_s;
        // Here the type is a plain ASCII 2 and only the ack id uses a fullwidth digit, so the
        // digit rule is checked in both positions.
        QTest::newRow("fullwidth digit ack id") << u"2１[\"notification\",{}]"_s;
        // The part before the NUL is a valid event, so a reader that stopped there would accept
        // it. The outer QString() gives the cell the column's exact type even if + yields a
        // string-builder expression.
        QTest::newRow("raw NUL after the data") << QString(u"2[\"notification\",{}]"_s + QChar(0) + u"[1]"_s);
        // The reader's nesting limit holds for realtime payloads too: event list, payload, then lists.
        QTest::newRow("257 levels") << u"2[\"notification\",{\"data\":%1}]"_s.arg(nestedLists(255));
        // There is no "data" object in this row: the event list plus 149,999 lists make 150,000
        // levels, deep enough to exhaust the stack of a reader that recursed per level.
        QTest::newRow("150,000 levels") << u"2[\"notification\",%1]"_s.arg(nestedLists(150000 - 1));
    }
    void refusesMalformedSocketIoPackets()
    {
        QFETCH(QString, text);
        QVERIFY(!SocketIoPacket::decode(text));
    }

    void decodesUpToTheNestingLimit()
    {
        // The deepest accepted case: event list, payload object and 254 lists make 256 levels. One
        // more list gives the 257 refused above.
        const auto packet =
            SocketIoPacket::decode(u"2[\"notification\",{\"data\":%1}]"_s.arg(nestedLists(254)));
        QVERIFY(packet);
        QCOMPARE(packet->type, SocketIoPacket::Type::Event);
        // Index 0 is the event name and index 1 its payload. dump() without an indent adds no
        // spaces, so the text can be compared directly.
        QCOMPARE(QString::fromStdString((*packet->data)[1]["data"].dump()), nestedLists(254));
    }

    void encodesWhatTheClientSends()
    {
        // The expected text has token before app_role, which relies on ordered_json keeping
        // insertion order; plain nlohmann::json would sort app_role first.
        SocketIoPacket connect{
            SocketIoPacket::Type::Connect, u"/"_s, {}, Json{{"token", "t é"}, {"app_role", "client"}}};
        QCOMPARE(connect.encode(), u"0{\"token\":\"t é\",\"app_role\":\"client\"}"_s);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The default namespace "/" is left out of the text, while "/chat" below is
        // written with a comma after it.
        QCOMPARE((SocketIoPacket{SocketIoPacket::Type::Connect, u"/"_s, {}, {}}).encode(), u"0"_s);
        QCOMPARE((SocketIoPacket{SocketIoPacket::Type::Disconnect, u"/"_s, {}, {}}).encode(), u"1"_s);
        QCOMPARE((SocketIoPacket{SocketIoPacket::Type::Event, u"/chat"_s, 3, Json::array({"hi"})}).encode(),
                 u"2/chat,3[\"hi\"]"_s);
        QCOMPARE((EngineIoPacket{EngineIoPacket::Type::Pong, {}}).encode(), u"3"_s);
        // The two layers stack: Engine.IO type 4 wraps the Socket.IO connect "0", giving "40".
        QCOMPARE((EngineIoPacket{EngineIoPacket::Type::Message, u"0"_s}).encode(), u"40"_s);
    }

    void decodesEngineIoFrames()
    {
        QCOMPARE(EngineIoPacket::decode(u"2"_s)->type, EngineIoPacket::Type::Ping);
        // Only the leading 4 is taken off; the remaining 2["a"] is itself a Socket.IO packet,
        // ready for SocketIoPacket::decode().
        const auto message = EngineIoPacket::decode(u"42[\"a\"]"_s);
        QCOMPARE(message->type, EngineIoPacket::Type::Message);
        QCOMPARE(message->data, u"2[\"a\"]"_s);
        QVERIFY(!EngineIoPacket::decode(QString()));
        QVERIFY(!EngineIoPacket::decode(u"7"_s));
        QVERIFY(!EngineIoPacket::decode(u"٤2[\"a\"]"_s));
        QVERIFY(!EngineIoPacket::decode(u"２"_s));

        const auto handshake = EngineIoHandshake::parse(
            u"{\"sid\":\"s1\",\"upgrades\":[],\"pingInterval\":25000,\"pingTimeout\":20000,\"maxPayload\":1000000}"_s);
        QVERIFY(handshake);
        QCOMPARE(handshake->sid, u"s1"_s);
        QCOMPARE(handshake->pingInterval, 25000ms);
        QCOMPARE(handshake->pingTimeout, 20000ms);
        QVERIFY(!EngineIoHandshake::parse(u"{\"pingInterval\":1,\"pingTimeout\":1}"_s));
        QVERIFY(!EngineIoHandshake::parse(u"{\"sid\":\"s\",\"pingInterval\":-1,\"pingTimeout\":1}"_s));
        QVERIFY(!EngineIoHandshake::parse(u"{\"sid\":\"s\",\"pingInterval\":\"25000\",\"pingTimeout\":1}"_s));
        QVERIFY(!EngineIoHandshake::parse(u"not json"_s));
    }

    // Under a second the ping watchdog would give up on a healthy connection at once; over two minutes
    // it would leave a frozen server unnoticed for long.
    void pingSettings_data()
    {
        // The settings are kept as text because they are pasted unquoted into the JSON, which lets
        // a row hold a fraction such as 25000.5.
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<bool>("readable");
        QTest::newRow("usual") << u"25000"_s << u"20000"_s << true;
        QTest::newRow("one second each") << u"1000"_s << u"1000"_s << true;
        QTest::newRow("zero interval") << u"0"_s << u"20000"_s << false;
        QTest::newRow("zero timeout") << u"25000"_s << u"0"_s << false;
        QTest::newRow("both zero") << u"0"_s << u"0"_s << false;
        QTest::newRow("just under a second") << u"999"_s << u"20000"_s << false;
        // Both limits are inclusive and apply to each value by itself: 1000 and 120000 pass, 999
        // and 120001 do not, and a sum of 240000 is fine.
        QTest::newRow("two minutes each") << u"120000"_s << u"120000"_s << true;
        QTest::newRow("interval over two minutes") << u"120001"_s << u"20000"_s << false;
        QTest::newRow("timeout over two minutes") << u"25000"_s << u"120001"_s << false;
        // A fraction makes the handshake unreadable; it is not rounded to 25000.
        QTest::newRow("fraction") << u"25000.5"_s << u"20000"_s << false;
    }
    void pingSettings()
    {
        QFETCH(QString, interval);
        QFETCH(QString, timeout);
        QFETCH(bool, readable);
        const auto handshake = EngineIoHandshake::parse(
            u"{\"sid\":\"s\",\"pingInterval\":%1,\"pingTimeout\":%2}"_s.arg(interval, timeout));
        QCOMPARE(handshake.has_value(), readable);
    }

    // 1 s doubling up to 10 s, moved by up to half of itself either way; at the cap, between half and all
    // of it.
    void backoffDelays_data()
    {
        QTest::addColumn<double>("random");
        QTest::addColumn<QList<qint64>>("delays");
        // A draw of 0 gives the lower edge, half the base delay: bases 1000, 2000, 4000, 8000 and
        // then the 10000 cap give 500, 1000, 2000, 4000 and 5000.
        QTest::newRow("lowest") << 0.0 << QList<qint64>{500, 1000, 2000, 4000, 5000, 5000};
        // The fourth delay shows that the range is cut at the cap before the draw is applied: base
        // 8000 spans 4000 to 12000, cut to 10000, whose middle is 7000. At the cap the range is
        // 5000 to 10000, hence 7500.
        QTest::newRow("nominal") << 0.5 << QList<qint64>{1000, 2000, 4000, 7000, 7500, 7500};
        // Fractions of a millisecond are dropped: 500 + 0.9999 * 1000 = 1499.9 becomes 1499.
        QTest::newRow("highest") << 0.9999 << QList<qint64>{1499, 2999, 5999, 9999, 9999, 9999};
    }
    void backoffDelays()
    {
        QFETCH(double, random);
        QFETCH(QList<qint64>, delays);
        // The random source is passed in and returns the row's constant, which makes each delay
        // predictable.
        SocketIoBackoff backoff(1000ms, 10000ms, 0.5, [random] { return random; });
        QList<qint64> actual;
        for (qsizetype i = 0; i < delays.size(); ++i)
            actual.append(backoff.next().count());
        QCOMPARE(actual, delays);
        QCOMPARE(backoff.attempts(), int(delays.size()));
        // After a reset the sequence starts over, so the lowest row goes from 5000 back to 500.
        backoff.reset();
        QCOMPARE(backoff.next().count(), delays.first());
    }

    void backoffStaysBoundedWhateverTheNumberOfAttempts()
    {
        SocketIoBackoff backoff(1000ms, 10000ms, 0.5, [] { return 0.0; });
        // Doubling 1000 ms this many times would overflow both a 64-bit integer and a double, so
        // the cap has to hold without relying on the uncapped value.
        for (int i = 0; i < 5000; ++i) {
            const auto delay = backoff.next();
            QVERIFY2(delay >= 500ms && delay <= 10000ms, qPrintable(QString::number(delay.count())));
        }
        // With a draw of 0 the delay settles at half the cap.
        QCOMPARE(backoff.next(), 5000ms);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSocketIoProtocol)
#include "tst_socketio_protocol.moc"
