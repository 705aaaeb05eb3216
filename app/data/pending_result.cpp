/*
 * Stores the outcome before emitting, so slots connected to `finished` read final values.
 */
#include "data/pending_result.h"

void PendingResultState::finish(Status status, QString errorMessage)
{
    m_status = status;
    m_errorMessage = std::move(errorMessage);
    Q_EMIT finished();
}
