#include "keep_awake.h"

#include "host_logging.h"

void KeepAwake::setState(SelvaneKeepAwakeState::Status status, const QString &reason)
{
    const SelvaneKeepAwakeState next{status, reason};
    if (next == m_state)
        return;
    m_state = next;
    switch (status) {
    case SelvaneKeepAwakeState::Status::held:
        qCInfo(lcHost) << "The computer is kept awake";
        break;
    case SelvaneKeepAwakeState::Status::released:
        qCInfo(lcHost) << "The computer may sleep again";
        break;
    case SelvaneKeepAwakeState::Status::refused:
        qCWarning(lcHost).noquote() << "Keeping the computer awake was refused:" << reason;
        break;
    case SelvaneKeepAwakeState::Status::pending:
    case SelvaneKeepAwakeState::Status::unsupported:
        break;
    }
    Q_EMIT stateChanged(m_state);
}
