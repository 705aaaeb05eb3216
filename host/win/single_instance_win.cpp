#include "single_instance.h"

#include "host_logging.h"
#include "instance_pipe.h"
#include "selvane_identity.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWinEventNotifier>

namespace {

// How long one exchange with another copy may take, each way.
constexpr DWORD kExchangeTimeoutMs = 1000;

} // namespace

// The pipe lives in the machine-wide pipe namespace, so folders name nothing here.
SingleInstance::SingleInstance(QString key, const QStringList &, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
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

SingleInstance::Role SingleInstance::claim(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    const std::wstring name = serverName().toStdWString();
    const std::string_view request(kShowRequest.data(), size_t(kShowRequest.size()));
    const std::string_view reply(kShownReply.data(), size_t(kShownReply.size()));
    while (true) {
        auto pipe = std::make_unique<InstancePipeServer>();
        const DWORD error = pipe->Create(name);
        if (error == ERROR_SUCCESS) {
            m_pipe = std::move(pipe);
            m_pipeConnected = std::make_unique<QWinEventNotifier>(m_pipe->ConnectedEvent());
            connect(m_pipeConnected.get(), &QWinEventNotifier::activated, this,
                    &SingleInstance::serveWaitingCopies);
            serveWaitingCopies();
            return Role::first;
        }
        if (error != ERROR_ACCESS_DENIED && error != ERROR_PIPE_BUSY) {
            // No pipe can be made here: better one copy too many than none.
            qCWarning(lcHost) << "The single-instance pipe cannot be made, error" << error;
            return Role::first;
        }
        switch (AskRunningCopy(name, request, reply, kExchangeTimeoutMs)) {
        case RunningCopyAnswer::Shown:
            return Role::handedOver;
        case RunningCopyAnswer::OtherUser:
            // Someone else made this session's pipe first: it must not keep the merchant's program away.
            qCWarning(lcHost) << "The single-instance pipe belongs to another account; running unguarded";
            return Role::first;
        case RunningCopyAnswer::NoCopy:
            // Its holder just ended: make it again at once.
            if (deadline.hasExpired())
                break;
            continue;
        case RunningCopyAnswer::NoAnswer:
            break;
        }
        // The holder may still be starting (not serving yet).
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    qCWarning(lcHost) << "Selvane is already running but does not answer";
    return Role::unanswered;
}

void SingleInstance::serveWaitingCopies()
{
    const std::string_view request(kShowRequest.data(), size_t(kShowRequest.size()));
    const std::string_view reply(kShownReply.data(), size_t(kShownReply.size()));
    // Each connected copy is served in turn until the pipe waits for the next one.
    while (m_pipe->Accept()) {
        if (m_pipe->Serve(request, reply, kExchangeTimeoutMs))
            Q_EMIT showRequested();
    }
}
