/*
 * Where hold() and release() report a new state: it is stored, logged and signalled, while a
 * repeat of the current one is ignored.
 */
#include "keep_awake.h"

#include "host_logging.h"

void KeepAwake::setState(SelvaneKeepAwakeState::Status status, const QString &reason)
{
    const SelvaneKeepAwakeState next{status, reason};
    if (next == m_state)
        return;
    // Stored before the signal, so a slot that calls state() reads the new value.
    m_state = next;
    switch (status) {
    case SelvaneKeepAwakeState::Status::Held:
        qCInfo(lcHost) << "The computer is kept awake";
        break;
    case SelvaneKeepAwakeState::Status::Released:
        qCInfo(lcHost) << "The computer may sleep again";
        break;
    case SelvaneKeepAwakeState::Status::Refused:
        qCWarning(lcHost).noquote() << "Keeping the computer awake was refused:" << reason;
        break;
    case SelvaneKeepAwakeState::Status::Pending:
    case SelvaneKeepAwakeState::Status::Unsupported:
        break;
    }
    Q_EMIT stateChanged(m_state);
}
