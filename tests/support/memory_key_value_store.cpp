/*
 * Keeps values in a hash and sends read, write and remove through access(), which supplies the
 * delay and the scripted failure before the hash is touched.
 */
#include "support/memory_key_value_store.h"

#include <QCoroTimer>

#include <chrono>

using namespace Qt::StringLiterals;

QCoro::Task<> MemoryKeyValueStore::access(bool failing)
{
    if (m_silent) {
        // This copy keeps the emitter alive while the coroutine is suspended on its signal.
        const std::shared_ptr<TaskEnded> answer = m_answer;
        co_await qCoro(answer.get(), &TaskEnded::ended);
    } else {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (failing)
        throw SecureStoreException(u"The secure store refused the access (scripted failure)."_s);
}

QCoro::Task<std::optional<QString>> MemoryKeyValueStore::read(QString key)
{
    // Counted before the wait, so held and failing reads count too.
    ++m_reads;
    co_await access(m_failing);
    // Checked after access(), so a read that already failed there uses up none. With 2 set, two
    // reads throw and the third returns its value.
    if (m_unavailableReads > 0) {
        --m_unavailableReads;
        throw SecureStoreUnavailable(u"The secure store cannot read for now (scripted failure)."_s);
    }
    co_return value(key);
}

QCoro::Task<> MemoryKeyValueStore::write(QString key, QString value)
{
    ++m_writes;
    co_await access(m_failing);
    m_values.insert(key, value);
}

QCoro::Task<> MemoryKeyValueStore::remove(QString key)
{
    ++m_removes;
    co_await access(m_failing || m_removeFailing);
    m_values.remove(key);
}

std::optional<QString> MemoryKeyValueStore::value(const QString &key) const
{
    const auto found = m_values.constFind(key);
    return found == m_values.cend() ? std::nullopt : std::optional(*found);
}
