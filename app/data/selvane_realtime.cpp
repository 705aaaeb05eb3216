/*
 * Owns at most one socket at a time and translates its signals into connection states and realtime
 * events. Opening with a new token replaces the socket, while the same token reuses it. What the
 * socket reports goes through the handlers attached at its creation, and both states and events
 * leave through queued calls, so they reach subscribers in the order they were produced. Two flags
 * make sure that a connection replaced on purpose asks for one resync, not two. Disposal is final:
 * later connection requests are ignored.
 */
#include "data/selvane_realtime.h"

#include "data/outside_text.h"
#include "data/selvane_coercions.h"
#include "data/selvane_logging.h"
#include "data/socketio/socketio_client.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

const auto kNotificationEvent = u"notification"_s;
constexpr auto kPendingValidationType = "food_order_pending_validation";

// The text form of a JSON value: strings as they are, anything else as JSON.
QString textOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // The replace handler substitutes invalid UTF-8; the default one would throw from dump().
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

SocketIoTimings selvaneRealtimeSocketTimings()
{
    return SocketIoTimings{.reconnectionDelay = 1000ms,
                           .reconnectionDelayMax = 10000ms,
                           .randomizationFactor = 0.5,
                           .timeout = 15000ms,
                           .stableAfter = 10000ms};
}

SelvaneRealtimeService::SelvaneRealtimeService(const QString &serverUrl, SelvaneRealtimeTimings timings,
                                               QObject *parent)
    : QObject(parent)
    , m_serverUrl(serverUrl)
    , m_timings(timings)
{}

SelvaneRealtimeService::~SelvaneRealtimeService()
{
    // The Idle notice queued here is not delivered, because Qt discards calls still pending for a
    // destroyed object.
    disconnect();
}

const SocketIoClient *SelvaneRealtimeService::socket() const
{
    return m_socket;
}

void SelvaneRealtimeService::connect(const QString &token)
{
    if (m_disposed)
        return;
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty())
        return;
    // The socket is checked first, so a first call, or one after disconnect(), takes this branch
    // whatever the token is.
    if (!m_socket || trimmed != m_token) {
        disconnect();
        m_token = trimmed;
        m_socket = createSocket(trimmed);
        setConnection(SelvaneRealtimeConnection::State::Connecting);
        m_socket->open();
        return;
    }
    // Same token but an inactive socket: it is opened again with its handlers still attached,
    // instead of being replaced.
    if (!m_socket->isActive()) {
        setConnection(SelvaneRealtimeConnection::State::Connecting);
        m_socket->open();
    }
}

void SelvaneRealtimeService::disconnect()
{
    // The members are cleared before the socket is touched, so a call that came back in during
    // close() would find no socket. This also cancels a resync still waiting for a connection.
    SocketIoClient *socket = m_socket;
    m_socket = nullptr;
    m_token.reset();
    m_resyncOnConnect = false;
    if (!socket)
        return;
    // Detached before closing, so that the close is not reported as a loss. Deletion is deferred
    // because the call may come from inside one of the socket's own signals.
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->close();
    socket->deleteLater();
    setConnection(SelvaneRealtimeConnection::State::Idle);
}

void SelvaneRealtimeService::reconnectNow()
{
    if (m_disposed || !m_socket || !m_token)
        return;
    // Copied, since disconnect() resets m_token and a reference into it would not survive.
    const QString token = *m_token;
    // The resync flag can only be set after these two calls: disconnect() clears it, and
    // connect(), finding no socket, runs disconnect() once more.
    disconnect();
    connect(token);
    // Connected on a later turn, at the earliest.
    m_resyncOnConnect = true;
}

QCoro::Task<> SelvaneRealtimeService::dispose()
{
    if (m_disposed)
        co_return;
    m_disposed = true;
    // When there is a socket, this queues the Idle notice, which therefore arrives before
    // eventsClosed(). Nothing here is awaited, so the service is already shut when the task is
    // returned.
    disconnect();
    m_eventsOpen = false;
    // Queued behind the events already published, so subscribers see them before the end.
    QMetaObject::invokeMethod(this, &SelvaneRealtimeService::eventsClosed, Qt::QueuedConnection);
}

// Every socket has a manager of its own, speaks WebSocket only and waits for open().
SocketIoClient *SelvaneRealtimeService::createSocket(const QString &token)
{
    // The same token travels three ways: in two headers and, without the "Bearer " prefix, in the
    // auth payload.
    const QByteArray bearer = "Bearer " + token.toUtf8();
    SocketIoOptions options;
    options.url = QUrl(m_serverUrl);
    options.extraHeaders = {{"Authorization", bearer}, {"X-Authorization", bearer}};
    options.auth = Json{{"token", token.toStdString()}, {"app_role", "client"}};
    options.timings = m_timings.socket;

    auto *socket = new SocketIoClient(std::move(options), this);
    QObject::connect(socket, &SocketIoClient::connected, this, [this] {
        qCInfo(lcSocket).noquote() << u"Socket partenaire connecté."_s;
        m_failureLog.reset();
        setConnection(SelvaneRealtimeConnection::State::Connected);
        // A socket made by reconnectNow() is new and may see its connection as a first one, so the
        // resync is published from here. The flag is used up at once, and its old value tells the
        // `reconnected` handler that this connection has had its resync. A plain first connection
        // publishes none.
        m_resyncedOnConnect = std::exchange(m_resyncOnConnect, false);
        if (m_resyncedOnConnect && m_eventsOpen)
            publish(SelvaneRealtimeEvent::resync());
    });
    QObject::connect(socket, &SocketIoClient::reconnectScheduled, this,
                     [this](int, std::chrono::milliseconds delay) {
                         setConnection(SelvaneRealtimeConnection::State::Waiting, delay);
                     });
    QObject::connect(socket, &SocketIoClient::reconnectAttempt, this,
                     [this] { setConnection(SelvaneRealtimeConnection::State::Connecting); });
    QObject::connect(socket, &SocketIoClient::disconnected, this, [this](const QString &reason) {
        // Any other loss is followed at once by a scheduled attempt.
        if (reason == u"io server disconnect"_s) {
            qCWarning(lcSocket).noquote() << u"Socket partenaire déconnecté par le serveur."_s;
            setConnection(SelvaneRealtimeConnection::State::ClosedByServer);
        }
    });
    QObject::connect(socket, &SocketIoClient::reconnected, this, [this] {
        // Skips the resync if the `connected` handler has just published it, and clears the mark
        // so that the next reconnection publishes its own.
        if (m_eventsOpen && !std::exchange(m_resyncedOnConnect, false))
            publish(SelvaneRealtimeEvent::resync());
    });
    QObject::connect(socket, &SocketIoClient::connectError, this, [this](const QString &message) {
        logFailure(u"Connexion Socket.IO refusée: "_s + loggableText(message));
    });
    QObject::connect(socket, &SocketIoClient::errorOccurred, this, [this](const QString &message) {
        logFailure(u"Erreur Socket.IO: "_s + loggableText(message));
    });
    QObject::connect(socket, &SocketIoClient::eventReceived, this,
                     &SelvaneRealtimeService::handleSocketEvent);
    return socket;
}

// The server's texts are bounded and escaped, and a failure repeated at each attempt is told once a minute.
void SelvaneRealtimeService::logFailure(const QString &line)
{
    if (const std::optional<QString> admitted = m_failureLog.admit(line))
        qCWarning(lcSocket).noquote() << *admitted;
}

void SelvaneRealtimeService::handleSocketEvent(const QString &name, const Json &payload)
{
    if (!m_eventsOpen)
        return;
    if (const auto event = parseEvent(name, payload))
        publish(*event);
}

void SelvaneRealtimeService::setConnection(SelvaneRealtimeConnection::State state,
                                           std::chrono::milliseconds retryDelay)
{
    using State = SelvaneRealtimeConnection::State;
    SelvaneRealtimeConnection next;
    next.state = state;
    // Zeroed outside Waiting, so that a leftover delay cannot make two equal states compare as
    // different.
    next.retryDelay = state == State::Waiting ? retryDelay : std::chrono::milliseconds(0);
    // The start of an outage is carried through its retries: a loss at 12:00:00 keeps that time
    // through Waiting and Connecting. Connected and Idle leave it invalid, so the next outage
    // starts from a new time.
    if (state != State::Idle && state != State::Connected)
        next.downSince =
            m_connection.downSince.isValid() ? m_connection.downSince : QDateTime::currentDateTimeUtc();
    // An unchanged state is not announced again.
    if (next == m_connection)
        return;
    // connection() shows the new state at once, while the signal follows later; each queued notice
    // carries its own copy, so quick changes are all delivered.
    m_connection = next;
    QMetaObject::invokeMethod(
        this, [this, next] { Q_EMIT connectionChanged(next); }, Qt::QueuedConnection);
}

void SelvaneRealtimeService::publish(const SelvaneRealtimeEvent &event)
{
    // The event is captured by value because the caller's object may be gone by the time the call
    // runs.
    QMetaObject::invokeMethod(
        this, [this, event] { Q_EMIT events(event); }, Qt::QueuedConnection);
}

std::optional<SelvaneRealtimeEvent> SelvaneRealtimeService::parseEvent(const QString &name,
                                                                       const Json &payload)
{
    if (name != kNotificationEvent)
        return std::nullopt;
    // Read in place: the payload may be large, and nothing of it needs copying.
    const Json &data = asMap(jsonMember(payload, "data"));
    const Json &type = jsonMember(data, "type");
    // Only a text can read as the pending-validation type.
    if (!type.is_string() || type.get_ref<const std::string &>() != kPendingValidationType)
        return std::nullopt;
    // An id that cannot be read does not suppress the event: the order is still announced, with
    // that id left empty.
    return SelvaneRealtimeEvent::newOrder(positiveInt(jsonMember(data, "delivery_id")),
                                          positiveInt(jsonMember(data, "food_selvane_id")));
}

Json SelvaneRealtimeService::map(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

std::optional<qint64> SelvaneRealtimeService::positiveInt(const Json &value)
{
    std::optional<qint64> number;
    // True for unsigned numbers as well, which is why those are checked against the signed maximum
    // before conversion.
    if (value.is_number_integer()) {
        if (!value.is_number_unsigned() ||
            value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max()))
            number = value.get<qint64>();
    } else if (value.is_number_float()) {
        // 7.9 gives 7, while 0.9 gives 0 and is rejected at the end. NaN fails the comparison
        // below and yields none.
        const double whole = std::trunc(value.get<double>());
        // Doubles from 2^63 up do not fit.
        if (std::abs(whole) < 9.2e18)
            number = qint64(whole);
    } else {
        bool ok = false;
        // " 42 " reads as 42; "42.5", true and null do not parse as whole numbers and yield none.
        const qint64 parsed = textOf(value).trimmed().toLongLong(&ok, 10);
        if (ok)
            number = parsed;
    }
    if (!number || *number < 1)
        return std::nullopt;
    return number;
}
