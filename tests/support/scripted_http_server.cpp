/*
 * Listens on a loopback port, cuts the incoming bytes into HTTP requests and answers each from a
 * queue of scripted replies. accept() numbers each connection and wires its socket; readFrom()
 * gathers bytes per socket until a request is complete, records it, takes the next reply and
 * passes it to answer(), at once or by timer. The queue is shared by all connections, so replies
 * go out by order of completed requests, not by connection. The table of connection numbers also
 * tells closes by the client from resets by the script.
 */
#include "support/scripted_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 422:
        return "Unprocessable Entity";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Scripted";
    }
}

// Header names are compared without regard to case, as HTTP requires, so "content-length" matches
// "Content-Length".
bool hasHeaderNamed(const HttpHeaderList &headers, QByteArrayView name)
{
    return std::any_of(headers.cbegin(), headers.cend(), [name](const auto &header) {
        return name.compare(header.first, Qt::CaseInsensitive) == 0;
    });
}

// A reset rather than an orderly close: the peer sees "connection reset by peer".
void resetConnection(QTcpSocket *socket)
{
#ifdef Q_OS_UNIX
    // Lingering switched on with a timeout of 0 makes closing the socket drop unsent data and send
    // RST instead of FIN. It has to be set before abort(), which closes the descriptor.
    const linger noLinger{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
#endif
    socket->abort();
}

} // namespace

ScriptedHttpReply ScriptedHttpReply::json(int status, QByteArray body)
{
    return withType(status, "application/json; charset=utf-8", std::move(body));
}

ScriptedHttpReply ScriptedHttpReply::withType(int status, QByteArray contentType, QByteArray body)
{
    ScriptedHttpReply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", std::move(contentType)}};
    reply.body = std::move(body);
    return reply;
}

ScriptedHttpReply ScriptedHttpReply::reset()
{
    ScriptedHttpReply reply;
    reply.action = Action::Reset;
    return reply;
}

// The bytes travel in `body`; status and headers are ignored for this action.
ScriptedHttpReply ScriptedHttpReply::raw(QByteArray bytes)
{
    ScriptedHttpReply reply;
    reply.action = Action::Raw;
    reply.body = std::move(bytes);
    return reply;
}

ScriptedHttpReply ScriptedHttpReply::silence()
{
    ScriptedHttpReply reply;
    reply.action = Action::Silence;
    return reply;
}

QByteArray RecordedHttpRequest::header(QByteArrayView name) const
{
    for (const auto &[headerName, value] : headers) {
        if (name.compare(headerName, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedHttpRequest::hasHeader(QByteArrayView name) const
{
    return hasHeaderNamed(headers, name);
}

QList<QByteArray> RecordedHttpRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &header : headers)
        names.append(header.first);
    return names;
}

ScriptedHttpServer::ScriptedHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::accept);
    // Port 0 lets the system pick a free port, which port() then reports.
    m_server->listen(QHostAddress::LocalHost, 0);
}

// The sockets are children of m_server, which is itself a child of this object, so they are
// deleted by the QObject base destructor, after the hashes used by the `disconnected` handler are
// gone.
ScriptedHttpServer::~ScriptedHttpServer()
{
    // Sockets closing with the server must not report back into a half-destroyed object.
    const auto sockets = m_server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->disconnect(this);
}

bool ScriptedHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 ScriptedHttpServer::port() const
{
    return m_server->serverPort();
}

QString ScriptedHttpServer::baseUrl() const
{
    return u"http://127.0.0.1:"_s + QString::number(port());
}

void ScriptedHttpServer::enqueue(ScriptedHttpReply reply)
{
    m_script.enqueue(std::move(reply));
}

// Binding a probe to port 0 finds a port that was free; closing the probe leaves no listener
// there.
QString ScriptedHttpServer::refusingBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 freePort = probe.serverPort();
    probe.close();
    return u"http://127.0.0.1:"_s + QString::number(freePort);
}

void ScriptedHttpServer::accept()
{
    // One newConnection signal may stand for several waiting connections, so the loop takes them
    // until none is left.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connectionIds.insert(socket, m_connectionCount++);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The number is still in the table unless answer() removed it for a scripted reset, so
            // just the other closes are counted.
            if (m_connectionIds.remove(socket))
                ++m_closedByClient;
            m_pending.remove(socket);
            // Deletion is deferred because the socket is still emitting its signal here.
            socket->deleteLater();
        });
    }
}

void ScriptedHttpServer::readFrom(QTcpSocket *socket)
{
    // A request may arrive in pieces, or several in one read, so bytes are kept per socket and the
    // loop below takes out as many whole requests as there are.
    m_pending[socket] += socket->readAll();
    for (;;) {
        // Fetched again on each pass: slots and answer() run at the end of a pass and may change
        // the hash, which would invalidate an older reference.
        QByteArray &buffer = m_pending[socket];
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;

        RecordedHttpRequest request;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines with no colon, or with nothing before it, are left out of the headers but
            // remain in `raw`.
            if (colon > 0)
                request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        // A missing header gives an empty value, which converts to 0, so the request ends with its
        // head.
        const qsizetype bodyLength = request.header("Content-Length").toLongLong();
        // For "POST /a HTTP/1.1" with the single header "Content-Length: 5" and the body "hello",
        // headEnd is 35 and total is 35 + 4 + 5 = 44. With 40 bytes received, the function returns
        // and parses the head anew on the next read.
        const qsizetype total = headEnd + 4 + bodyLength;
        if (buffer.size() < total)
            return;

        request.raw = buffer.left(total);
        request.body = buffer.mid(headEnd + 4, bodyLength);
        request.connection = m_connectionIds.value(socket);
        buffer.remove(0, total);
        m_requests.append(request);

        // Chosen before the signal, so a reply enqueued by a slot of requestReceived() serves a
        // later request, not this one.
        const ScriptedHttpReply reply = m_script.isEmpty() ? m_unscripted : m_script.dequeue();
        Q_EMIT requestReceived(int(m_requests.size() - 1));
        if (reply.delay.count() > 0) {
            // The socket is the timer's context object, so the pending answer is dropped if the
            // socket is deleted first.
            QTimer::singleShot(reply.delay, socket, [this, socket, reply] { answer(socket, reply); });
        } else {
            answer(socket, reply);
            // The reset has already run the `disconnected` handler, which erased the buffer;
            // another pass would create a new entry for the closed socket.
            if (reply.action == ScriptedHttpReply::Action::Reset)
                return;
        }
    }
}

void ScriptedHttpServer::answer(QTcpSocket *socket, const ScriptedHttpReply &reply)
{
    switch (reply.action) {
    case ScriptedHttpReply::Action::Silence:
        return;
    case ScriptedHttpReply::Action::Reset:
        // Must come before the reset, because abort() emits `disconnected` at once and that
        // handler counts whatever number it still finds.
        m_connectionIds.remove(socket); // closed by the script, not by the client
        resetConnection(socket);
        return;
    case ScriptedHttpReply::Action::Raw:
        socket->write(reply.body);
        return;
    case ScriptedHttpReply::Action::Answer:
        break;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // A length given by the script is kept, even one that differs from the body, so a test can
    // announce more bytes than it sends.
    if (!hasHeaderNamed(reply.headers, "Content-Length"))
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "\r\n";
    if (reply.bodyDelay.count() > 0) {
        socket->write(head);
        // The body is copied into the timer's callback, since `reply` may be gone by the time it
        // runs.
        QTimer::singleShot(reply.bodyDelay, socket, [socket, body = reply.body] { socket->write(body); });
    } else {
        socket->write(head + reply.body);
    }
}
