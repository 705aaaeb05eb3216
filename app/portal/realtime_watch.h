#pragma once

#include "data/selvane_realtime.h"
#include "data/socketio/socketio_backoff.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

// How the realtime connection looks to the merchant: whether new orders can ring right now.
struct RealtimeHealth
{
    enum class State {
        Connecting,   // the first connection is under way
        Connected,    // new orders ring
        Reconnecting, // lost for a short while; trying again
        Offline,      // lost for long: the portal reloads on its own until the connection is back
    };

    State state = State::Connecting;
    // Reconnecting or offline: the wait before the next attempt; 0 while an attempt is under way.
    std::chrono::milliseconds retryDelay{0};
    // Reconnecting or offline: since when the portal has had no live connection.
    QDateTime downSince;

    friend bool operator==(const RealtimeHealth &, const RealtimeHealth &) = default;
};

// The shell's eye on its realtime connection. It tells how healthy the connection is, connects again
// after the server sent the client away (the socket rightly does not come back by itself after that),
// with the socket's own backoff, and asks for a resync once back. While the connection stays down longer
// than `offlineAfter`, it asks for a catch-up reload at once and then every `offlineReloadInterval`, so
// that orders are still announced; that stops when the connection is back. The clocks are the realtime
// service's timings, each catch-up delay moved at random by up to `catchUpJitter`.
class RealtimeWatch : public QObject
{
    Q_OBJECT

public:
    RealtimeWatch(SelvaneRealtimeService *realtime, QString token, QObject *parent = nullptr);

    const RealtimeHealth &health() const { return m_health; }
    bool isCatchingUp() const { return m_catchUp.isActive(); }

    // Stops every timer and listens no more; the shell calls it when it goes away.
    void stop();

Q_SIGNALS:
    void healthChanged(const RealtimeHealth &health);
    // Reload with announcement: the connection has been down for too long to count on.
    void catchUpDue();
    // Reload everything: the connection is back after the server had sent the client away.
    void resyncDue();

private:
    void handleConnection(const SelvaneRealtimeConnection &connection);
    void scheduleServerReconnect();
    void goOffline();
    std::chrono::milliseconds jittered(std::chrono::milliseconds delay) const;
    void publish(RealtimeHealth health);

    QPointer<SelvaneRealtimeService> m_realtime;
    const QString m_token;
    const SelvaneRealtimeTimings m_timings;
    SocketIoBackoff m_serverBackoff;
    QTimer m_serverReconnect;
    QTimer m_offlineAfter;
    QTimer m_catchUp;
    QElapsedTimer m_connectedFor;
    QElapsedTimer m_downFor;
    SelvaneRealtimeConnection m_connection;
    RealtimeHealth m_health;
    bool m_everConnected = false;
    bool m_resyncOnConnect = false;
    bool m_stopped = false;
};
