#pragma once

#include <QObject>
#include <QTimer>

class QNetworkRequest;
class QWebSocket;

// One Engine.IO session over one WebSocket: waits for the open packet, answers the server's pings
// and gives up when they stop coming (a frozen server signals nothing else). Used once, then
// discarded with deleteLater() or retire().
class EngineIoSession : public QObject
{
    Q_OBJECT

public:
    explicit EngineIoSession(QObject *parent = nullptr);

    void open(const QNetworkRequest &request);
    void send(const QString &message);
    // Closes the WebSocket politely and deletes the session once the server has let go (or after a
    // short grace period), leaving its parent meanwhile. No signal is emitted any more.
    void retire();

Q_SIGNALS:
    void opened();
    void messageReceived(const QString &message);
    // Emitted at most once. `failure` tells a broken transport from an orderly close.
    void closed(const QString &reason, bool failure);

private:
    void handleFrame(const QString &frame);
    void handleOpen(const QString &data);
    void finish(const QString &reason, bool failure);

    // A child, so it is destroyed after every connection to this session is gone: its destructor
    // emits disconnected().
    QWebSocket *m_socket;
    QTimer m_pingWatchdog;
    std::chrono::milliseconds m_pingDeadline{0};
    bool m_open = false;
    bool m_finished = false;
};
