#pragma once

#include "data/secure_key_value_store.h"
#include "data/task_deadline.h"

#include <QHash>

#include <memory>

// An in-memory secure store for tests. Each operation completes on a later turn of the event loop,
// as a real store does. With setFailing(true) every operation throws SecureStoreException; with
// setRemoveFailing(true), only deletions do. With setSilent(true) an operation does not answer until
// answerSilenced() (a keyring waiting on a prompt nobody answers).
class MemoryKeyValueStore : public SecureKeyValueStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    void setFailing(bool failing) { m_failing = failing; }
    void setRemoveFailing(bool failing) { m_removeFailing = failing; }
    void setSilent(bool silent) { m_silent = silent; }
    // The next `count` reads fail with SecureStoreUnavailable (the store cannot read for now).
    void setUnavailableReads(int count) { m_unavailableReads = count; }
    // The operations held by setSilent(true) go on.
    void answerSilenced() { Q_EMIT m_answer->ended(); }

    // Direct access for setting up and checking a test; not counted as operations and never failing.
    std::optional<QString> value(const QString &key) const;
    void setValue(const QString &key, const QString &value) { m_values.insert(key, value); }

    int readCount() const { return m_reads; }
    int writeCount() const { return m_writes; }
    int removeCount() const { return m_removes; }

private:
    QCoro::Task<> access(bool failing);

    QHash<QString, QString> m_values;
    bool m_failing = false;
    bool m_removeFailing = false;
    bool m_silent = false;
    int m_unavailableReads = 0;
    std::shared_ptr<TaskEnded> m_answer = std::make_shared<TaskEnded>();
    int m_reads = 0;
    int m_writes = 0;
    int m_removes = 0;
};
