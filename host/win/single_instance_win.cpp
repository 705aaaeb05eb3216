#include "single_instance.h"

#include "host_logging.h"
#include "instance_lock.h"
#include "instance_pipe.h"
#include "selvane_identity.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QWinEventNotifier>

namespace {

// How long one exchange with another copy may take, each way.
constexpr DWORD kExchangeTimeoutMs = 1000;
// How long a later copy may take in all, from connecting to reading the answer: one that says nothing is
// dropped then. The pipe is served from the event loop without waiting, so this never holds the window.
constexpr DWORD kClientLimitMs = 2000;

std::string_view asStringView(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

} // namespace

// Windows' object and pipe namespaces are the user's session's, so folders name nothing here.
SingleInstance::SingleInstance(QString key, const QStringList &, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_lock(std::make_unique<InstanceLock>())
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey()
{
    return QStringLiteral(SELVANE_APP_ID);
}

QStringList SingleInstance::defaultFolders()
{
    return {};
}

QString SingleInstance::serverName() const
{
    return QString::fromStdWString(InstancePipeName(m_key.toStdWString()));
}

std::optional<SingleInstance::Role> SingleInstance::takeLock()
{
    switch (m_lock->Acquire(InstanceLockName(m_key.toStdWString()))) {
    case InstanceLockResult::Acquired:
        openChannel();
        return Role::First;
    case InstanceLockResult::Unavailable:
        // Better one copy too many than none, but not without saying so.
        qCWarning(lcHost) << "The single-instance lock cannot be taken; running unguarded";
        openChannel();
        return Role::Unguarded;
    case InstanceLockResult::HeldByThisUser:
        break;
    }
    return std::nullopt;
}

bool SingleInstance::askToShow() const
{
    return AskRunningCopy(serverName().toStdWString(), asStringView(kShowRequest),
                          {asStringView(kShownReply), asStringView(kHiddenReply)},
                          kExchangeTimeoutMs) == RunningCopyAnswer::Shown;
}

SingleInstance::QuitOutcome SingleInstance::quitRunningCopy(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    const std::wstring lockName = InstanceLockName(m_key.toStdWString());
    const std::wstring pipeName = serverName().toStdWString();
    HANDLE running = nullptr;
    std::string answer;
    // A request that reached the copy but whose answer was lost may still end it: then it counts as ended.
    bool reached = false;
    RunningCopyAnswer asked;
    // A copy still starting, or busy building its window, answers late: asked again until it does.
    while ((asked = AskRunningCopy(pipeName, asStringView(kQuitRequest),
                                   {asStringView(kShownReply), asStringView(kHiddenReply)}, kExchangeTimeoutMs,
                                   CurrentUserSid(), &running, &answer)) != RunningCopyAnswer::Shown) {
        reached = reached || asked == RunningCopyAnswer::NoAnswer;
        InstanceLock probe;
        if (probe.Acquire(lockName) == InstanceLockResult::Acquired)
            return reached ? QuitOutcome::EndedShown : QuitOutcome::NoneRan;
        if (deadline.hasExpired()) {
            qCWarning(lcHost) << "The running copy did not take the request to quit";
            return QuitOutcome::StillRunning;
        }
        QThread::msleep(100);
    }
    // Its files are free once its process has ended, not before.
    const DWORD waited = WaitForSingleObject(running, DWORD(std::max<qint64>(deadline.remainingTime(), 0)));
    CloseHandle(running);
    if (waited != WAIT_OBJECT_0) {
        qCWarning(lcHost) << "The running copy has not ended in time";
        return QuitOutcome::StillRunning;
    }
    return answer == asStringView(kHiddenReply) ? QuitOutcome::EndedHidden : QuitOutcome::EndedShown;
}

void SingleInstance::openChannel()
{
    auto pipe = std::make_unique<InstancePipeServer>();
    const DWORD error = pipe->Create(serverName().toStdWString());
    if (error != ERROR_SUCCESS) {
        // Another account may have made a pipe of this name: this copy runs, later ones cannot reach it.
        qCWarning(lcHost) << "Later starts cannot reach this one: the pipe cannot be made, error" << error;
        return;
    }
    m_pipe = std::move(pipe);
    m_pipeEvent = std::make_unique<QWinEventNotifier>(m_pipe->Event());
    connect(m_pipeEvent.get(), &QWinEventNotifier::activated, this, &SingleInstance::servePipe);
    m_pipeDeadline.setSingleShot(true);
    connect(&m_pipeDeadline, &QTimer::timeout, this, &SingleInstance::servePipe);
    m_pipe->Serve({std::string(asStringView(kShowRequest)), std::string(asStringView(kQuitRequest))},
                  [this](std::string_view) { return std::string(asStringView(currentReply())); }, kClientLimitMs);
    servePipe();
}

void SingleInstance::servePipe()
{
    const std::string answered = m_pipe->Advance();
    const DWORD wait = m_pipe->MillisecondsToDeadline();
    if (wait == INFINITE)
        m_pipeDeadline.stop();
    else
        m_pipeDeadline.start(std::chrono::milliseconds(wait));
    if (!answered.empty())
        takeRequest(QByteArrayView(answered.data(), qsizetype(answered.size())));
}
