#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>

#include <chrono>
#include <utility>

class QTcpServer;
class QTcpSocket;

using HttpHeaderList = QList<std::pair<QByteArray, QByteArray>>;

// What the scripted server does with one request.
struct ScriptedHttpReply
{
    enum class Action {
        Answer,  // status line, headers (Content-Length added), body; the connection stays open
        Reset,   // the connection is reset (RST) without a byte of reply
        Silence, // nothing is ever sent; the connection stays open
        Raw,     // `body` is sent as the whole reply, unchanged (for malformed HTTP)
    };

    Action action = Action::Answer;
    int status = 200;
    HttpHeaderList headers;
    QByteArray body;
    std::chrono::milliseconds delay{0};     // before the answer or the reset
    std::chrono::milliseconds bodyDelay{0}; // between the head and the body of an answer

    // An answer with "Content-Type: application/json; charset=utf-8" and the body as given.
    static ScriptedHttpReply json(int status, QByteArray body);
    static ScriptedHttpReply withType(int status, QByteArray contentType, QByteArray body);
    static ScriptedHttpReply reset();
    static ScriptedHttpReply silence();
    static ScriptedHttpReply raw(QByteArray bytes);
};

// One request as received.
struct RecordedHttpRequest
{
    QByteArray raw; // every byte of the request, head and body
    QByteArray method;
    QByteArray target;      // path and query, as on the request line
    HttpHeaderList headers; // in the order received, names as sent
    QByteArray body;
    int connection = 0; // which connection carried it, counted from 0 in order of acceptance

    // The value of the first header of that name (case-insensitive); empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    QList<QByteArray> headerNames() const;
};

// A real HTTP/1.1 server on 127.0.0.1 at a free port that answers each request with the next scripted
// reply and records what it received. A request with nothing scripted gets the unscripted reply.
// Request bodies are read by Content-Length.
class ScriptedHttpServer : public QObject
{
    Q_OBJECT

public:
    explicit ScriptedHttpServer(QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    void enqueue(ScriptedHttpReply reply);
    // The reply to a request with nothing scripted; a 500 with a plain-text body unless set.
    void setUnscriptedReply(ScriptedHttpReply reply) { m_unscripted = std::move(reply); }

    const QList<RecordedHttpRequest> &requests() const { return m_requests; }
    int connectionCount() const { return m_connectionCount; }
    // Connections that the client closed (or abandoned) itself; resets ordered by a script do not count.
    int connectionsClosedByClient() const { return m_closedByClient; }

    // A base URL on 127.0.0.1 where nothing listens: connecting is refused.
    static QString refusingBaseUrl();

Q_SIGNALS:
    void requestReceived(int index);

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const ScriptedHttpReply &reply);

    QTcpServer *m_server;
    QQueue<ScriptedHttpReply> m_script;
    ScriptedHttpReply m_unscripted = ScriptedHttpReply::withType(500, "text/plain", "no scripted reply");
    QList<RecordedHttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QHash<QTcpSocket *, int> m_connectionIds;
    int m_connectionCount = 0;
    int m_closedByClient = 0;
};
