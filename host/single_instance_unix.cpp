#include "single_instance.h"

#include "host_logging.h"
#include "selvane_identity.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Anything longer than the request is not one of ours.
constexpr qint64 kLongestRequest = 64;
// A connection that sends nothing for this long is dropped.
constexpr int kIdleConnectionMs = 3000;
// How long one exchange with another copy may take, each way.
constexpr std::chrono::milliseconds kExchangeTimeout(1000);

QString socketPath(const QString &folder, const QString &key)
{
    return folder + u'/' + key + u".socket"_s;
}

// A folder of this user's that nobody else may enter, made (0700) when missing. A link is refused: it
// may lead to a folder another user controls. The socket's path must fit in a socket address.
bool isPrivateFolder(const QString &folder, const QString &key)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    if (QFile::encodeName(socketPath(folder, key)).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return false;
    const QByteArray path = QFile::encodeName(folder);
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).path());
        if (::mkdir(path.constData(), 0700) != 0)
            return false;
    }
    struct stat status = {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0077) == 0;
}

QString firstPrivateFolder(const QStringList &folders, const QString &key)
{
    for (const QString &folder : folders) {
        if (isPrivateFolder(folder, key))
            return folder;
        if (!folder.isEmpty())
            qCWarning(lcHost) << "Not a private folder for the single-instance lock:" << folder;
    }
    return {};
}

} // namespace

SingleInstance::SingleInstance(QString key, const QStringList &folders, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_folder(firstPrivateFolder(folders, m_key))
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

QStringList SingleInstance::defaultFolders()
{
    return {qEnvironmentVariable("XDG_RUNTIME_DIR"),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u'/' + defaultKey(),
            QDir::tempPath() + u'/' + defaultKey() + u'-' + QString::number(::geteuid())};
}

QString SingleInstance::lockPath() const
{
    return m_folder + u'/' + m_key + u".lock"_s;
}

QString SingleInstance::serverName() const
{
    return socketPath(m_folder, m_key);
}

std::optional<SingleInstance::Role> SingleInstance::takeLock()
{
    if (m_folder.isEmpty()) {
        qCWarning(lcHost) << "No private folder for the single-instance lock";
        return Role::Unguarded;
    }
    if (m_lock.tryLock(0)) {
        if (!listen())
            qCWarning(lcHost) << "Later starts cannot reach this one:" << m_server.errorString();
        return Role::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // Better one copy too many than none, but not without saying so.
        qCWarning(lcHost) << "The single-instance lock cannot be written:" << lockPath();
        return Role::Unguarded;
    }
    return std::nullopt;
}

bool SingleInstance::askToShow() const
{
    return !askRunningCopy(kShowRequest, kExchangeTimeout).isEmpty();
}

bool SingleInstance::listen()
{
    // A socket left by a killed copy: ours now that we hold the lock.
    QLocalServer::removeServer(serverName());
    return m_server.listen(serverName());
}

SingleInstance::QuitOutcome SingleInstance::quitRunningCopy(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    if (m_folder.isEmpty())
        return QuitOutcome::StillRunning;
    // The lock is free once the running copy has ended.
    const auto nobodyRuns = [this] {
        if (!m_lock.tryLock(0))
            return false;
        m_lock.unlock();
        return true;
    };
    // A copy still starting, or busy building its window, answers late: asked again until it does.
    QByteArray answer;
    // A request that reached the copy but whose answer was lost (the copy was busy, the asker gave up) may
    // still end it: then it counts as ended, shown, not as none.
    bool reached = false;
    while ((answer = askRunningCopy(kQuitRequest, kExchangeTimeout, &reached)).isEmpty()) {
        if (nobodyRuns())
            return reached ? QuitOutcome::EndedShown : QuitOutcome::NoneRan;
        if (deadline.hasExpired()) {
            qCWarning(lcHost) << "The running copy did not take the request to quit";
            return QuitOutcome::StillRunning;
        }
        QThread::msleep(100);
    }
    while (!nobodyRuns()) {
        if (deadline.hasExpired()) {
            qCWarning(lcHost) << "The running copy has not ended in time";
            return QuitOutcome::StillRunning;
        }
        QThread::msleep(100);
    }
    return answer == kHiddenReply ? QuitOutcome::EndedHidden : QuitOutcome::EndedShown;
}

QByteArray SingleInstance::askRunningCopy(QByteArrayView request, std::chrono::milliseconds timeout,
                                         bool *reached) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    const int ms = int(timeout.count());
    if (!socket.waitForConnected(ms))
        return {};
    socket.write(request.data(), request.size());
    if (!socket.waitForBytesWritten(ms))
        return {};
    if (reached)
        *reached = true;
    QByteArray reply;
    const QDeadlineTimer deadline(timeout);
    while (!reply.endsWith('\n') && socket.waitForReadyRead(int(deadline.remainingTime())))
        reply += socket.readAll();
    return reply == kShownReply || reply == kHiddenReply ? reply : QByteArray();
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
    idle->start(kIdleConnectionMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kLongestRequest)
                socket->abort();
            return;
        }
        // One request per connection: the first line is answered, then the connection ends.
        idle->stop();
        socket->disconnect(this);
        const QByteArray request = socket->readLine(kLongestRequest);
        // Answered before the signal: quitting may end this process before the next turn.
        if (request != kShowRequest && request != kQuitRequest) {
            socket->abort();
            return;
        }
        const QByteArrayView answer = currentReply();
        socket->write(answer.data(), answer.size());
        socket->flush();
        socket->disconnectFromServer();
        takeRequest(request);
    });
}
