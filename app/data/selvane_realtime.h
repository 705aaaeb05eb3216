#pragma once

#include "data/json_meta_type.h"
#include "data/repeated_log_gate.h"
#include "data/selvane_config.h"
#include "data/selvane_realtime_event.h"
#include "data/socketio/socketio_options.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <chrono>
#include <optional>

class SocketIoClient;

// Reconnection starts after 1 s and doubles up to 10 s, and starts over once a connection has held for
// 10 s; an attempt gives up after 15 s.
SocketIoTimings selvaneRealtimeSocketTimings();

// The clocks of the realtime connection.
struct SelvaneRealtimeTimings
{
    // Implicit: socket timings alone keep the defaults below.
    SelvaneRealtimeTimings(SocketIoTimings socketTimings = selvaneRealtimeSocketTimings())
        : socket(socketTimings)
    {}

    SocketIoTimings socket;
    // How long the connection may stay down before the portal stops counting on it and catches up by
    // reloading on its own, and how often it reloads from then on until the connection is back. Each of
    // these delays is moved at random by up to `catchUpJitter` of itself either way, so that the portals
    // cut off by one outage do not all reload at the same moment.
    std::chrono::milliseconds offlineAfter{30000};
    std::chrono::milliseconds offlineReloadInterval{30000};
    double catchUpJitter = 0.2;
};

// Where the realtime connection stands, for whoever shows it or relies on it.
struct SelvaneRealtimeConnection
{
    enum class State {
        Idle,           // no socket: signed out, or not connected yet
        Connecting,     // an attempt is under way
        Connected,      // live: new orders ring
        Waiting,        // the last attempt failed or the connection broke; the next comes after retryDelay
        ClosedByServer, // the server sent the client away: no attempt follows unless connect() is called
    };

    State state = State::Idle;
    // While waiting: the delay before the next attempt.
    std::chrono::milliseconds retryDelay{0};
    // While not connected (and not idle): when the portal last had a live connection, or when it started
    // trying if it never had one.
    QDateTime downSince;

    friend bool operator==(const SelvaneRealtimeConnection &, const SelvaneRealtimeConnection &) = default;
};

// Keeps one realtime connection for the signed-in merchant's token and turns what the server pushes
// into SelvaneRealtimeEvent values. Lost connections are retried by the socket itself; each
// successful reconnection publishes a resync event.
//
// Events are published through the `events` signal, always from a later turn of the event loop than
// the one that produced them, so a subscriber may call connect() or disconnect() from its slot.
class SelvaneRealtimeService : public QObject
{
    Q_OBJECT

public:
    static SocketIoTimings defaultTimings() { return selvaneRealtimeSocketTimings(); }

    // `serverUrl` is used as given (the configured URL already lost its trailing "/").
    explicit SelvaneRealtimeService(const QString &serverUrl = selvaneRealtimeUrl(),
                                    SelvaneRealtimeTimings timings = {}, QObject *parent = nullptr);
    ~SelvaneRealtimeService() override;

    QString serverUrl() const { return m_serverUrl; }
    // The current socket, or none while idle. For observation only.
    const SocketIoClient *socket() const;
    bool isDisposed() const { return m_disposed; }
    const SelvaneRealtimeTimings &timings() const { return m_timings; }
    const SelvaneRealtimeConnection &connection() const { return m_connection; }

    // Connects with the trimmed token, keeps the current connection when it already uses that
    // token, replaces it otherwise. A blank token changes nothing. Returns at once.
    void connect(const QString &token);
    // Drops the current connection, if any; connect() may be called again later.
    void disconnect();
    // The connection may be on a dead path that nothing reports (after a sleep, on a change of network):
    // drops it and opens a new one for the same token at once, without waiting for the backoff; once
    // connected, a resync is published as after any reconnection. Nothing happens while idle.
    void reconnectNow();
    // Ends the service for good: no connection, no more events, eventsClosed() once.
    QCoro::Task<> dispose();

    // The catch-all listener of the socket.
    void handleSocketEvent(const QString &name, const nlohmann::ordered_json &payload);

    // One incoming event as the portal understands it, or none.
    static std::optional<SelvaneRealtimeEvent> parseEvent(const QString &name,
                                                          const nlohmann::ordered_json &payload);
    // The value when it is a JSON object, an empty object otherwise.
    static nlohmann::ordered_json map(const nlohmann::ordered_json &value);
    // A number's integer part, or a text holding a whole number; none when below 1 or not a number.
    static std::optional<qint64> positiveInt(const nlohmann::ordered_json &value);

Q_SIGNALS:
    void events(const SelvaneRealtimeEvent &event);
    // The end of the events, after every event published before dispose().
    void eventsClosed();
    // The connection changed; delivered like the events, on a later turn, with the state it reached.
    void connectionChanged(const SelvaneRealtimeConnection &connection);

private:
    SocketIoClient *createSocket(const QString &token);
    void publish(const SelvaneRealtimeEvent &event);
    void setConnection(SelvaneRealtimeConnection::State state, std::chrono::milliseconds retryDelay = {});
    void logFailure(const QString &line);

    const QString m_serverUrl;
    const SelvaneRealtimeTimings m_timings;
    SelvaneRealtimeConnection m_connection;
    QPointer<SocketIoClient> m_socket;
    std::optional<QString> m_token;
    bool m_eventsOpen = true;
    // Set by reconnectNow(): the next connection is a reconnection.
    bool m_resyncOnConnect = false;
    // The last connection already published its resync.
    bool m_resyncedOnConnect = false;
    bool m_disposed = false;
    RepeatedLogGate m_failureLog;
};
