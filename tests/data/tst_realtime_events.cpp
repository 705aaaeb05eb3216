/*
 * Checks how a server notification becomes a typed event. The parsing functions are called
 * directly with tables of JSON text, with no connection needed. The later tests send the same
 * kinds of payload through a live socket.io peer, or hand them to handleSocketEvent, and read the
 * result from a recorder attached to the service. In the tables -1 stands for an absent id, and
 * id() turns it into an empty optional before comparing.
 */
#include "data/selvane_realtime.h"

#include "support/realtime_event_recorder.h"
#include "support/socketio_peer.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Takes the ids as Json so that a test can send a number, a text or null. It returns the bare
// payload; callers of emitEvent wrap it in an array of arguments.
Json newOrderPayload(const Json &deliveryId, const Json &foodSelvaneId)
{
    return {{"data",
             {{"type", "food_order_pending_validation"},
              {"delivery_id", deliveryId},
              {"food_selvane_id", foodSelvaneId}}}};
}

// Maps the tables' -1 to no value: id(-1) is empty, id(42) holds 42.
std::optional<qint64> id(qint64 value)
{
    return value < 0 ? std::nullopt : std::optional(value);
}

} // namespace

// What the server pushes and what the portal gets out of it, first as a pure conversion, then over a
// real socket.io connection.
class TestRealtimeEvents : public QObject
{
    Q_OBJECT

    SocketIoPeer m_peer;
    std::unique_ptr<SelvaneRealtimeService> m_service;
    // Holds the service's raw pointer, hence the reset before the service in cleanup.
    std::unique_ptr<RealtimeEventRecorder> m_recorder;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_peer.start(), qPrintable(m_peer.errorString())); }

    void init()
    {
        // Lets each test count its connections from zero on the shared peer.
        m_peer.forgetConnections();
        m_service = std::make_unique<SelvaneRealtimeService>(m_peer.url());
        m_recorder = std::make_unique<RealtimeEventRecorder>(m_service.get());
    }

    void cleanup()
    {
        m_recorder.reset();
        m_service.reset();
        QTRY_COMPARE(m_peer.openConnectionCount(), 0);
    }

    void parseEvent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("isNewOrder");
        QTest::addColumn<qint64>("deliveryId");    // -1: none
        QTest::addColumn<qint64>("foodSelvaneId"); // -1: none

        // Splices the ids right after the type, so the text must start with a comma:
        // ",\"delivery_id\":1" gives
        // {"data":{"type":"food_order_pending_validation","delivery_id":1}}.
        const auto order = [](const char *ids) {
            return u"{\"data\":{\"type\":\"food_order_pending_validation\"%1}}"_s.arg(QString::fromUtf8(ids));
        };
        QTest::newRow("both ids") << u"notification"_s << order(",\"delivery_id\":42,\"food_selvane_id\":7")
                                  << true << 42LL << 7LL;
        QTest::newRow("id as text, no establishment")
            << u"notification"_s << order(",\"delivery_id\":\"128\"") << true << 128LL << -1LL;
        // A number loses its fraction, 42.9 giving 42, and a text of digits is read as a number,
        // "3" giving 3.
        QTest::newRow("fraction truncated")
            << u"notification"_s << order(",\"delivery_id\":42.9,\"food_selvane_id\":\"3\"") << true << 42LL
            << 3LL;
        // An unusable id is dropped on its own: the event still comes out, with the other id
        // intact.
        QTest::newRow("zero id") << u"notification"_s << order(",\"delivery_id\":0,\"food_selvane_id\":5")
                                 << true << -1LL << 5LL;
        // "12a" must give no id, not the 12 it starts with.
        QTest::newRow("negative and garbage ids")
            << u"notification"_s << order(",\"delivery_id\":-3,\"food_selvane_id\":\"12a\"") << true << -1LL
            << -1LL;
        // No conversion from other types: true is not 1, and [1] is not unwrapped.
        QTest::newRow("ids of other types")
            << u"notification"_s << order(",\"delivery_id\":true,\"food_selvane_id\":[1]") << true << -1LL
            << -1LL;
        QTest::newRow("no ids, other keys ignored")
            << u"notification"_s << order(",\"seen\":false") << true << -1LL << -1LL;
        QTest::newRow("other event name")
            << u"order"_s << order(",\"delivery_id\":1") << false << -1LL << -1LL;
        QTest::newRow("other notification type")
            << u"notification"_s << u"{\"data\":{\"type\":\"food_order_delivered\",\"delivery_id\":1}}"_s
            << false << -1LL << -1LL;
        // The trailing space is enough to refuse it; the type is not trimmed, unlike the token.
        QTest::newRow("type must match exactly")
            << u"notification"_s
            << u"{\"data\":{\"type\":\"food_order_pending_validation \",\"delivery_id\":1}}"_s << false
            << -1LL << -1LL;
        QTest::newRow("no type") << u"notification"_s << u"{\"data\":{\"delivery_id\":1}}"_s << false << -1LL
                                 << -1LL;
        QTest::newRow("payload is a list")
            << u"notification"_s << u"[{\"data\":{\"type\":\"food_order_pending_validation\"}}]"_s << false
            << -1LL << -1LL;
        QTest::newRow("data is a text")
            << u"notification"_s << u"{\"data\":\"food_order_pending_validation\"}"_s << false << -1LL
            << -1LL;
        // The type counts only inside data, even when the rest would match.
        QTest::newRow("type at the top level")
            << u"notification"_s << u"{\"type\":\"food_order_pending_validation\"}"_s << false << -1LL
            << -1LL;
        QTest::newRow("null payload") << u"notification"_s << u"null"_s << false << -1LL << -1LL;
    }
    void parseEvent()
    {
        QFETCH(QString, name);
        QFETCH(QString, payload);
        QFETCH(bool, isNewOrder);
        QFETCH(qint64, deliveryId);
        QFETCH(qint64, foodSelvaneId);

        // Json::parse throws on malformed text, so each row's payload has to be valid JSON.
        const auto event = SelvaneRealtimeService::parseEvent(name, Json::parse(payload.toStdString()));
        QCOMPARE(event.has_value(), isNewOrder);
        // The id columns matter only for rows that expect an event; in the others they are
        // fillers.
        if (event)
            QCOMPARE(*event, SelvaneRealtimeEvent::newOrder(id(deliveryId), id(foodSelvaneId)));
    }

    void positiveInt_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("expected"); // -1: none
        QTest::newRow("integer") << u"42"_s << 42LL;
        QTest::newRow("fraction") << u"42.9"_s << 42LL;
        QTest::newRow("text") << u"\"17\""_s << 17LL;
        // Surrounding spaces and a plus sign are accepted in a text.
        QTest::newRow("text with sign and spaces") << u"\" +17 \""_s << 17LL;
        // Texts are stricter than numbers: 17.5 as a number would be truncated to 17, as a text it
        // is refused.
        QTest::newRow("text with a fraction") << u"\"17.5\""_s << -1LL;
        QTest::newRow("words") << u"\"dix\""_s << -1LL;
        QTest::newRow("zero") << u"0"_s << -1LL;
        // Truncation comes before the test for positive: 0.99 becomes 0, which is no id.
        QTest::newRow("below one after truncation") << u"0.99"_s << -1LL;
        QTest::newRow("negative") << u"-3"_s << -1LL;
        QTest::newRow("null") << u"null"_s << -1LL;
        // Parsed as a double far outside qint64; converting it without a range check would be
        // undefined behaviour.
        QTest::newRow("huge number") << u"1e300"_s << -1LL;
        // This is 2^64 - 1, which the JSON library holds as an unsigned integer but qint64 can't.
        QTest::newRow("beyond 64 bits") << u"18446744073709551615"_s << -1LL;
        // This is 2^63 - 1, the top of qint64. A detour through double would round it up to 2^63
        // and lose it.
        QTest::newRow("largest") << u"9223372036854775807"_s << 9223372036854775807LL;
    }
    void positiveInt()
    {
        QFETCH(QString, value);
        QFETCH(qint64, expected);
        QCOMPARE(SelvaneRealtimeService::positiveInt(Json::parse(value.toStdString())), id(expected));
    }

    void mapKeepsObjectsOnly()
    {
        const Json object{{"a", 1}, {"b", {1, 2}}};
        QVERIFY(SelvaneRealtimeService::map(object) == object);
        // Whatever is not an object, null included, comes back as an empty object.
        QVERIFY(SelvaneRealtimeService::map(Json::array({1})) == Json::object());
        QVERIFY(SelvaneRealtimeService::map(Json()) == Json::object());
        QVERIFY(SelvaneRealtimeService::map(Json("x")) == Json::object());
    }

    void connectsWithTheTrimmedToken()
    {
        m_service->connect(u"  jeton-123\t\n"_s);
        QTRY_COMPARE(m_peer.connections().size(), 1);
        const SocketIoPeer::Connection connection = m_peer.connections().constLast();
        // The auth payload carries the bare token, while both headers below carry it after "Bearer
        // ". The spaces, tab and new line must be gone from all three.
        QVERIFY2(connection.auth == (Json{{"token", "jeton-123"}, {"app_role", "client"}}),
                 connection.auth.dump().c_str());
        QCOMPARE(connection.authorization, u"Bearer jeton-123"_s);
        QCOMPARE(connection.xAuthorization, u"Bearer jeton-123"_s);
    }

    void newOrderNotificationBecomesOneEvent()
    {
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);
        // The one-element array is the argument list; the payload is its only argument.
        QVERIFY(m_peer.emitEvent(u"notification"_s, Json::array({newOrderPayload(981, 12)})));
        QTRY_COMPARE(m_recorder->events().size(), 1);
        QCOMPARE(m_recorder->events().constFirst(), SelvaneRealtimeEvent::newOrder(981, 12));
    }

    // Each row is sent first, then a valid notification: only the latter may come out.
    void ignoredOverTheWire_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("args");
        QTest::newRow("other event")
            << u"order_created"_s
            << u"[{\"data\":{\"type\":\"food_order_pending_validation\",\"delivery_id\":1}}]"_s;
        QTest::newRow("other notification type")
            << u"notification"_s << u"[{\"data\":{\"type\":\"food_order_cancelled\",\"delivery_id\":1}}]"_s;
        // With a second argument the service sees a list instead of the payload object, so even a
        // valid order in first place is ignored.
        QTest::newRow("two arguments make a list")
            << u"notification"_s
            << u"[{\"data\":{\"type\":\"food_order_pending_validation\",\"delivery_id\":1}},\"extra\"]"_s;
        QTest::newRow("data is a text")
            << u"notification"_s << u"[{\"data\":\"food_order_pending_validation\"}]"_s;
        QTest::newRow("no argument") << u"notification"_s << u"[]"_s;
        QTest::newRow("text argument") << u"notification"_s << u"[\"food_order_pending_validation\"]"_s;
    }
    void ignoredOverTheWire()
    {
        QFETCH(QString, event);
        QFETCH(QString, args);
        m_service->connect(u"jeton"_s);
        QTRY_COMPARE(m_peer.openConnectionCount(), 1);

        QVERIFY(m_peer.emitEvent(event, Json::parse(args.toStdString())));
        // Frames of one connection arrive in order, so once this one is out the row's frame has
        // been dealt with. Its id 77 differs from the rows' id 1, and it also covers an id sent as
        // text and a null establishment.
        QVERIFY(m_peer.emitEvent(u"notification"_s, Json::array({newOrderPayload("77", nullptr)})));
        QTRY_VERIFY(!m_recorder->events().isEmpty());
        // Comparing the whole list also catches an event from the ignored frame, which would stand
        // before 77.
        QCOMPARE(m_recorder->events(), QList{SelvaneRealtimeEvent::newOrder(77, std::nullopt)});
    }

    // Delivery happens on a later turn of the event loop, to every subscriber present then.
    void deliversLaterToEverySubscriber()
    {
        // A local, so it is gone before cleanup destroys the service it listens to.
        RealtimeEventRecorder second(m_service.get());
        m_service->handleSocketEvent(u"notification"_s, newOrderPayload(5, 6));
        // Checked before the event loop runs again: an event delivered inside handleSocketEvent
        // would already be here.
        QVERIFY(m_recorder->events().isEmpty());
        QTRY_COMPARE(m_recorder->events().size(), 1);
        // No second wait: both recorders are expected to have the event by the time the first one
        // does.
        QCOMPARE(second.events(), m_recorder->events());
    }
};

// The waits need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestRealtimeEvents)
#include "tst_realtime_events.moc"
