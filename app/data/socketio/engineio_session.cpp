#include "data/socketio/engineio_session.h"

#include "data/socketio/engineio_packet.h"

#include <QNetworkRequest>
#include <QWebSocket>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kRetireGrace = 2s;
// Far above any notification; a larger message or frame is refused by the socket before it is read
// (Qt's default would buffer up to 2 GiB).
constexpr quint64 kMaxIncomingMessageBytes = 1024 * 1024;

} // namespace

EngineIoSession::EngineIoSession(QObject *parent)
    : QObject(parent)
    , m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this))
{
    m_socket->setMaxAllowedIncomingMessageSize(kMaxIncomingMessageBytes);
    m_socket->setMaxAllowedIncomingFrameSize(kMaxIncomingMessageBytes);
    m_pingWatchdog.setSingleShot(true);
    connect(&m_pingWatchdog, &QTimer::timeout, this, [this] { finish(u"ping timeout"_s, true); });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &EngineIoSession::handleFrame);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this] { finish(m_socket->errorString(), true); });
    connect(m_socket, &QWebSocket::disconnected, this, [this] { finish(u"transport close"_s, false); });
}

void EngineIoSession::open(const QNetworkRequest &request)
{
    m_socket->open(request);
}

void EngineIoSession::send(const QString &message)
{
    if (m_open && !m_finished)
        m_socket->sendTextMessage(EngineIoPacket{EngineIoPacket::Type::Message, message}.encode());
}

void EngineIoSession::retire()
{
    m_finished = true;
    m_pingWatchdog.stop();
    disconnect(m_socket, nullptr, this, nullptr);
    // Outlives its owner while the close handshake runs.
    setParent(nullptr);
    if (!m_open || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_socket->abort();
        deleteLater();
        return;
    }
    connect(m_socket, &QWebSocket::disconnected, this, &QObject::deleteLater);
    QTimer::singleShot(kRetireGrace, this, &QObject::deleteLater);
    m_socket->close();
}

void EngineIoSession::handleFrame(const QString &frame)
{
    const auto packet = EngineIoPacket::decode(frame);
    if (!packet) {
        finish(u"parse error"_s, true);
        return;
    }
    switch (packet->type) {
    case EngineIoPacket::Type::Open:
        handleOpen(packet->data);
        break;
    case EngineIoPacket::Type::Ping:
        // Before the open packet there is no session to keep alive, and no ping setting to go by.
        if (!m_open)
            break;
        m_socket->sendTextMessage(EngineIoPacket{EngineIoPacket::Type::Pong, {}}.encode());
        m_pingWatchdog.start(m_pingDeadline);
        break;
    case EngineIoPacket::Type::Message:
        if (m_open)
            Q_EMIT messageReceived(packet->data);
        break;
    case EngineIoPacket::Type::Close:
        finish(u"transport close"_s, false);
        break;
    case EngineIoPacket::Type::Pong:
    case EngineIoPacket::Type::Upgrade:
    case EngineIoPacket::Type::Noop:
        break;
    }
}

void EngineIoSession::handleOpen(const QString &data)
{
    const auto handshake = EngineIoHandshake::parse(data);
    if (m_open || !handshake) {
        finish(u"parse error"_s, true);
        return;
    }
    m_open = true;
    // The server pings every pingInterval and allows pingTimeout for the answer; past both, it is gone.
    m_pingDeadline = handshake->pingInterval + handshake->pingTimeout;
    m_pingWatchdog.start(m_pingDeadline);
    Q_EMIT opened();
}

void EngineIoSession::finish(const QString &reason, bool failure)
{
    if (m_finished)
        return;
    m_finished = true;
    m_pingWatchdog.stop();
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
    Q_EMIT closed(reason, failure);
}
