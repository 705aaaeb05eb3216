#pragma once

#include "data/socketio/socketio_options.h"

#include <QList>
#include <QObject>
#include <QProcess>

#include <nlohmann/json.hpp>

#include <chrono>

// The real socket.io server from npm (tests/peers/socketio_peer.mjs), run by node on 127.0.0.1 and
// driven from the test: emit events, refuse connections, disconnect everyone, freeze, kill, restart
// on the same port. Records every connection it accepts.
class SocketIoPeer : public QObject
{
    Q_OBJECT

public:
    struct Connection
    {
        QString sid;
        nlohmann::ordered_json auth;
        QString authorization;  // the "Authorization" handshake header
        QString xAuthorization; // the "X-Authorization" handshake header
    };

    struct Options
    {
        std::chrono::milliseconds pingInterval{25000};
        std::chrono::milliseconds pingTimeout{20000};
    };

    explicit SocketIoPeer(QObject *parent = nullptr);
    ~SocketIoPeer() override;

    // Starts the server: on a free port the first time, on the same port afterwards. Waits until it
    // listens; false (see errorString()) when it could not start.
    bool start(Options options);
    bool start() { return start(Options{}); }
    bool restart() { return start(m_options); }
    // SIGKILL: connections break without a close handshake. Waits for the process to end.
    void kill();
    // SIGSTOP / SIGCONT: the server stops answering without closing anything.
    void freeze();
    void thaw();

    QString errorString() const { return m_error; }
    quint16 port() const { return m_port; }
    QString url() const;

    // Each command returns once the server has carried it out.
    bool emitEvent(const QString &event, const nlohmann::ordered_json &args);
    bool refuseConnections(const QString &message);
    bool acceptConnections();
    bool disconnectAll();

    // Every connection accepted since the peer was created (or since forgetConnections()), oldest first.
    QList<Connection> connections() const { return m_connections; }
    void forgetConnections() { m_connections.clear(); }
    // Sockets connected right now, as last reported.
    int openConnectionCount() const { return m_openSids.size(); }
    int refusedCount() const { return m_refused; }

Q_SIGNALS:
    void connectionAccepted(const SocketIoPeer::Connection &connection);
    void connectionClosed(const QString &sid, const QString &reason);

private:
    bool command(nlohmann::ordered_json command);
    void readReports();
    void handleReport(const nlohmann::ordered_json &report);
    void signal(int number);

    QProcess m_process;
    Options m_options;
    quint16 m_port = 0;
    QString m_error;
    QByteArray m_pending;
    QList<Connection> m_connections;
    QStringList m_openSids;
    int m_refused = 0;
    qint64 m_lastCommand = 0;
    qint64 m_lastDone = 0;
};

// Short reconnection clocks for the clients of a peer, so that a reconnection (or one that should not
// happen) shows within a test: the first retry after `delay`, later ones at most four times that, and
// `timeout` for each attempt.
inline SocketIoTimings quickTimings(std::chrono::milliseconds timeout,
                                    std::chrono::milliseconds delay = std::chrono::milliseconds(100))
{
    return {.reconnectionDelay = delay,
            .reconnectionDelayMax = 4 * delay,
            .randomizationFactor = 0.5,
            .timeout = timeout};
}
