#pragma once

#include "data/json_meta_type.h"
#include "data/repeated_log_gate.h"
#include "data/socketio/socketio_backoff.h"
#include "data/socketio/socketio_options.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class EngineIoSession;
class QNetworkRequest;
struct SocketIoPacket;

// A Socket.IO client socket on the default namespace, with its own connection manager: it connects
// when asked, and after a lost or refused connection it keeps trying again, spacing the attempts
// with SocketIoBackoff, until close() or a disconnect decided by the server. The delays start over
// only once a connection has held for `stableAfter`. A refusal by the server
// (connect_error) is retried too, and the transport the server would keep open is closed at once.
// Its signals may be emitted from inside its own work: delete it with deleteLater().
class SocketIoClient : public QObject
{
    Q_OBJECT

public:
    explicit SocketIoClient(SocketIoOptions options, QObject *parent = nullptr);
    ~SocketIoClient() override;

    // Starts connecting; does nothing while the socket is active.
    void open();
    // Leaves the namespace and closes the connection; no reconnection follows.
    void close();

    // Connected, connecting or waiting to reconnect.
    bool isActive() const { return m_active; }
    bool isConnected() const { return m_connected; }

Q_SIGNALS:
    void connected();
    // After connected(), when the connection came back through reconnection attempts; `attempts` counts
    // them since a connection last held.
    void reconnected(int attempts);
    void reconnectAttempt(int attempt);
    // A failed or lost connection will be tried again after `delay`; `attempt` counts from 1.
    void reconnectScheduled(int attempt, std::chrono::milliseconds delay);
    // An attempt failed: refused by the server, transport failure or time-out.
    void connectError(const QString &message);
    // An established connection broke.
    void errorOccurred(const QString &message);
    // The payload is the event's only argument, the list of its arguments when there are several,
    // or null when there is none.
    void eventReceived(const QString &name, const nlohmann::ordered_json &payload);
    // `reason` is "io server disconnect" when the server sent the client away: no reconnection follows.
    void disconnected(const QString &reason);

private:
    void startAttempt();
    QNetworkRequest handshakeRequest() const;
    void handleOpened();
    void handleMessage(const QString &message);
    void handlePacket(const SocketIoPacket &packet);
    void handleEvent(const nlohmann::ordered_json &data);
    void handleSessionClosed(const QString &reason, bool failure);
    void failAttempt(const QString &message);
    void scheduleReconnect();
    void dropSession();

    SocketIoOptions m_options;
    SocketIoBackoff m_backoff;
    QTimer m_attemptTimer;
    QTimer m_reconnectTimer;
    QTimer m_stableTimer;
    QPointer<EngineIoSession> m_session;
    RepeatedLogGate m_unreadableLog;
    bool m_active = false;
    bool m_connected = false;
};
