/*
 * Captures Qt log messages by installing a process-wide handler for the recorder's lifetime. The
 * handler is a plain function, so it finds the recorder through a static pointer; a mutex guards
 * the entries, since any thread may log.
 */
#include "log_recorder.h"

namespace {

LogRecorder *s_active = nullptr;

} // namespace

LogRecorder::LogRecorder()
{
    Q_ASSERT(!s_active);
    // Set before the handler is installed, because handle() uses the pointer without a null check.
    s_active = this;
    m_previous = qInstallMessageHandler(&LogRecorder::handle);
}

LogRecorder::~LogRecorder()
{
    qInstallMessageHandler(m_previous);
    s_active = nullptr;
}

void LogRecorder::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogRecorder *recorder = s_active;
    {
        QMutexLocker lock(&recorder->m_mutex);
        recorder->m_entries.append({type, QString::fromUtf8(context.category), message});
    }
    // Forwarded after the lock is released: the mutex is not recursive, so a previous handler that
    // read this recorder would otherwise deadlock.
    if (recorder->m_previous)
        recorder->m_previous(type, context, message);
}

QList<LogRecorder::Entry> LogRecorder::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

QStringList LogRecorder::messages(const QString &category, QtMsgType type, const QString &prefix) const
{
    QMutexLocker lock(&m_mutex);
    QStringList found;
    for (const Entry &entry : m_entries) {
        if (entry.category == category && entry.type == type && entry.message.startsWith(prefix))
            found.append(entry.message);
    }
    return found;
}

void LogRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
