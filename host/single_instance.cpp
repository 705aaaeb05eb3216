#include "single_instance.h"

#include "host_logging.h"
#include "selvane_identity.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Anything longer than the request is not one of ours.
constexpr qint64 kLongestRequest = 64;

} // namespace

SingleInstance::SingleInstance(QString key, QString folder, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_folder(std::move(folder))
    , m_lock(lockPath())
{
    // Held for the whole run: only a lock whose process is gone is stale, never an old one.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
    m_lock.unlock();
}

QString SingleInstance::defaultKey()
{
    return QStringLiteral(SELVANE_APP_ID);
}

QString SingleInstance::defaultFolder()
{
    // $XDG_RUNTIME_DIR (or Qt's private fallback) on Linux: per user, readable by nobody else.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::lockPath() const
{
    return m_folder + u'/' + m_key + u".lock"_s;
}

QString SingleInstance::serverName() const
{
    return m_folder + u'/' + m_key + u".socket"_s;
}

SingleInstance::Role SingleInstance::claim(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    QDir().mkpath(m_folder);
    while (true) {
        if (m_lock.tryLock(0)) {
            if (!listen())
                qCWarning(lcHost) << "Later starts cannot reach this one:" << m_server.errorString();
            return Role::first;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            // No lock can be written here: better one copy too many than none.
            qCWarning(lcHost) << "The single-instance lock cannot be written:" << lockPath();
            return Role::first;
        }
        if (askRunningCopy(std::chrono::milliseconds(1000)))
            return Role::handedOver;
        // The holder may still be starting (not listening yet), or it may just have ended.
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    qCWarning(lcHost) << "Selvane is already running but does not answer";
    return Role::unanswered;
}

bool SingleInstance::listen()
{
    // A socket left by a killed copy: ours now that we hold the lock.
    QLocalServer::removeServer(serverName());
    return m_server.listen(serverName());
}

bool SingleInstance::askRunningCopy(std::chrono::milliseconds timeout) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    const int ms = int(timeout.count());
    if (!socket.waitForConnected(ms))
        return false;
    socket.write(kShowRequest.data(), kShowRequest.size());
    if (!socket.waitForBytesWritten(ms))
        return false;
    QByteArray reply;
    const QDeadlineTimer deadline(timeout);
    while (!reply.endsWith('\n') && socket.waitForReadyRead(int(deadline.remainingTime())))
        reply += socket.readAll();
    return reply == kShownReply;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        while (socket->canReadLine()) {
            if (socket->readLine(kLongestRequest) == kShowRequest) {
                Q_EMIT showRequested();
                socket->write(kShownReply.data(), kShownReply.size());
            }
        }
        if (socket->bytesAvailable() > kLongestRequest)
            socket->abort();
    });
}
