/*
 * Keeps one Socket.IO connection alive over a series of single-use Engine.IO sessions. open() or
 * the reconnect timer starts an attempt; the session's opened signal sends the Connect packet, and
 * the server's own Connect packet ends the attempt with success. A refusal, a time-out or a closed
 * transport drops the session and goes through scheduleReconnect(), which does nothing once
 * m_active is false. Slots may call close() from inside a signal, so state is updated before
 * signals are emitted and checked again after some of them.
 */
#include "data/socketio/socketio_client.h"

#include "data/selvane_logging.h"
#include "data/socketio/engineio_session.h"
#include "data/socketio/socketio_packet.h"

#include <QNetworkRequest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The server sends {"message": …, "data": …} (or, from older servers, a bare text).
QString connectErrorText(const Json &data)
{
    if (data.is_string())
        return QString::fromStdString(data.get<std::string>());
    if (const auto message = data.find("message"); message != data.end() && message->is_string())
        return QString::fromStdString(message->get<std::string>());
    // An object without a text "message" is shown whole; the replace handler puts U+FFFD for
    // invalid UTF-8, where the default one would throw.
    return QString::fromStdString(data.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

SocketIoClient::SocketIoClient(SocketIoOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_backoff(m_options.timings.reconnectionDelay, m_options.timings.reconnectionDelayMax,
                m_options.timings.randomizationFactor)
{
    m_attemptTimer.setSingleShot(true);
    connect(&m_attemptTimer, &QTimer::timeout, this, [this] { failAttempt(u"timeout"_s); });
    m_stableTimer.setSingleShot(true);
    // Only this timer running out, close() or a disconnect by the server resets the delays; a
    // connection lost earlier goes on from the count already reached.
    connect(&m_stableTimer, &QTimer::timeout, this, [this] { m_backoff.reset(); });
    m_reconnectTimer.setSingleShot(true);
    m_reconnectTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        Q_EMIT reconnectAttempt(m_backoff.attempts());
        // A slot of reconnectAttempt() may have called close(), which must not be followed by a
        // new attempt.
        if (m_active)
            startAttempt();
    });
}

SocketIoClient::~SocketIoClient()
{
    // Retiring takes the session out of this object's children, so it can finish its closing
    // handshake instead of being destroyed along with the client.
    dropSession();
}

void SocketIoClient::open()
{
    if (m_active)
        return;
    m_active = true;
    startAttempt();
}

void SocketIoClient::close()
{
    const bool wasConnected = m_connected;
    // Must go out before dropSession(), which closes the socket and forgets the session.
    if (m_session && m_connected)
        m_session->send(SocketIoPacket{SocketIoPacket::Type::Disconnect, u"/"_s, {}, {}}.encode());
    m_active = false;
    m_connected = false;
    m_attemptTimer.stop();
    m_reconnectTimer.stop();
    m_stableTimer.stop();
    m_backoff.reset();
    dropSession();
    if (wasConnected)
        Q_EMIT disconnected(u"io client disconnect"_s);
}

void SocketIoClient::startAttempt()
{
    dropSession();
    m_session = new EngineIoSession(this);
    connect(m_session, &EngineIoSession::opened, this, &SocketIoClient::handleOpened);
    connect(m_session, &EngineIoSession::messageReceived, this, &SocketIoClient::handleMessage);
    connect(m_session, &EngineIoSession::closed, this, &SocketIoClient::handleSessionClosed);
    // Runs until the server's Connect packet, so it also catches a server that opens the transport
    // but never accepts the client.
    m_attemptTimer.start(m_options.timings.timeout);
    m_session->open(handshakeRequest());
}

QNetworkRequest SocketIoClient::handshakeRequest() const
{
    QUrl url = m_options.url;
    if (url.scheme() == u"http"_s)
        url.setScheme(u"ws"_s);
    else if (url.scheme() == u"https"_s)
        url.setScheme(u"wss"_s);
    // Any path in the configured URL is replaced, but its query is kept: "a=1" becomes
    // "a=1&EIO=4&transport=websocket".
    url.setPath(u"/socket.io/"_s);
    QUrlQuery query(url);
    query.addQueryItem(u"EIO"_s, u"4"_s);
    query.addQueryItem(u"transport"_s, u"websocket"_s);
    url.setQuery(query);

    QNetworkRequest request(url);
    for (const auto &[name, value] : m_options.extraHeaders)
        request.setRawHeader(name, value);
    return request;
}

void SocketIoClient::handleOpened()
{
    SocketIoPacket connectPacket{SocketIoPacket::Type::Connect, u"/"_s, {}, {}};
    // A null auth leaves the packet without a payload, rather than sending the text "null".
    if (!m_options.auth.is_null())
        connectPacket.data = m_options.auth;
    m_session->send(connectPacket.encode());
}

void SocketIoClient::handleMessage(const QString &message)
{
    const auto packet = SocketIoPacket::decode(message);
    if (!packet) {
        // Dropped alone: an unreadable packet (too deeply nested, a raw NUL, a foreign digit…) must not
        // cost the connection, or the next order with it. A server sending nothing else is told once a
        // minute, not once a packet.
        if (const auto line = m_unreadableLog.admit(u"Paquet Socket.IO illisible ignoré."_s))
            qCWarning(lcSocket).noquote() << *line;
        return;
    }
    if (packet->nsp == u"/"_s)
        handlePacket(*packet);
}

void SocketIoClient::handlePacket(const SocketIoPacket &packet)
{
    switch (packet.type) {
    case SocketIoPacket::Type::Connect: {
        if (m_connected)
            return;
        m_attemptTimer.stop();
        m_connected = true;
        // Read before connected() is emitted, since a slot that calls close() resets the count to
        // 0.
        const int attempts = m_backoff.attempts();
        m_stableTimer.start(m_options.timings.stableAfter);
        Q_EMIT connected();
        if (attempts > 0 && m_connected)
            Q_EMIT reconnected(attempts);
        return;
    }
    case SocketIoPacket::Type::ConnectError:
        failAttempt(connectErrorText(*packet.data));
        return;
    case SocketIoPacket::Type::Disconnect: {
        // The server sent us away: coming back is the application's decision.
        const bool wasConnected = m_connected;
        // Cleared before disconnected() is emitted, so a slot can call open() to come back; open()
        // does nothing while m_active is true.
        m_active = false;
        m_connected = false;
        m_attemptTimer.stop();
        m_stableTimer.stop();
        m_backoff.reset();
        dropSession();
        if (wasConnected)
            Q_EMIT disconnected(u"io server disconnect"_s);
        return;
    }
    case SocketIoPacket::Type::Event:
        // Events that arrive before the server's Connect packet are dropped. decode() lets an
        // event through only with a non-empty array, which makes the dereference here and data[0]
        // in handleEvent() valid.
        if (m_connected)
            handleEvent(*packet.data);
        return;
    case SocketIoPacket::Type::Ack:
    case SocketIoPacket::Type::BinaryEvent:
    case SocketIoPacket::Type::BinaryAck:
        return;
    }
}

void SocketIoClient::handleEvent(const Json &data)
{
    if (!data[0].is_string())
        return;
    const QString name = QString::fromStdString(data[0].get<std::string>());
    // The usual single argument is passed as it lies in the packet, not copied.
    if (data.size() == 2) {
        Q_EMIT eventReceived(name, data[1]);
        return;
    }
    // Stays null for an event without arguments; ["a", 1, 2] gives the list [1, 2].
    Json payload;
    if (data.size() > 2)
        payload = Json(data.begin() + 1, data.end());
    Q_EMIT eventReceived(name, payload);
}

void SocketIoClient::handleSessionClosed(const QString &reason, bool failure)
{
    m_attemptTimer.stop();
    dropSession();
    // The transport ended before the server accepted the client, so this counts as a failed
    // attempt and disconnected() is not emitted.
    if (!m_connected) {
        Q_EMIT connectError(reason);
        scheduleReconnect();
        return;
    }
    m_connected = false;
    m_stableTimer.stop();
    if (failure)
        Q_EMIT errorOccurred(reason);
    Q_EMIT disconnected(reason);
    // Comes after the signals, so a slot that calls close() prevents the reconnection.
    scheduleReconnect();
}

void SocketIoClient::failAttempt(const QString &message)
{
    m_attemptTimer.stop();
    m_connected = false;
    dropSession();
    Q_EMIT connectError(message);
    scheduleReconnect();
}

void SocketIoClient::scheduleReconnect()
{
    // A timer already running is left alone, so no second delay is drawn and no attempt is counted
    // twice.
    if (!m_active || m_reconnectTimer.isActive())
        return;
    // next() counts the attempt, so attempts() below is 1 for the first retry. With the default
    // timings the first delay lies between 500 and 1500 ms, and from the fourth on between 2500
    // and 5000 ms.
    const std::chrono::milliseconds delay = m_backoff.next();
    m_reconnectTimer.start(delay);
    Q_EMIT reconnectScheduled(m_backoff.attempts(), delay);
}

void SocketIoClient::dropSession()
{
    if (!m_session)
        return;
    // Nothing from a retired session may reach the client, which may already have a new one.
    // retire() deletes through deleteLater(), so this can run inside a slot called by that same
    // session.
    disconnect(m_session, nullptr, this, nullptr);
    m_session->retire();
    m_session = nullptr;
}
