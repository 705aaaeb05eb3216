#pragma once

#include "data/selvane_config.h"
#include "data/selvane_realtime_event.h"
#include "data/socketio/socketio_options.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <optional>

class SocketIoClient;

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
    // Reconnection starts after 1 s and doubles up to 10 s; an attempt gives up after 15 s.
    static SocketIoTimings defaultTimings();

    // `serverUrl` is used as given (the configured URL already lost its trailing "/").
    explicit SelvaneRealtimeService(const QString &serverUrl = selvaneRealtimeUrl(),
                                    SocketIoTimings timings = defaultTimings(), QObject *parent = nullptr);
    ~SelvaneRealtimeService() override;

    QString serverUrl() const { return m_serverUrl; }
    // The current socket, or none while idle. For observation only.
    const SocketIoClient *socket() const;
    bool isDisposed() const { return m_disposed; }

    // Connects with the trimmed token, keeps the current connection when it already uses that
    // token, replaces it otherwise. A blank token changes nothing. Returns at once.
    void connect(const QString &token);
    // Drops the current connection, if any; connect() may be called again later.
    void disconnect();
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

private:
    SocketIoClient *createSocket(const QString &token);
    void publish(const SelvaneRealtimeEvent &event);

    const QString m_serverUrl;
    const SocketIoTimings m_timings;
    QPointer<SocketIoClient> m_socket;
    std::optional<QString> m_token;
    bool m_eventsOpen = true;
    bool m_disposed = false;
};
