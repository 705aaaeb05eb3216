#pragma once

#include "data/selvane_api_exception.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

// The observable half of a pending result, shared by every copy of its handle: its status, its error
// message and the `finished` signal. Pages connect to `finished` with themselves as the context
// object, so the completion of a result that a page no longer shows never reaches it.
class PendingResultState : public QObject
{
    Q_OBJECT

public:
    enum class Status { Loading, Ready, Failed };

    Status status() const { return m_status; }
    const QString &errorMessage() const { return m_errorMessage; }

Q_SIGNALS:
    // Emitted once, when the request has ended (value or failure).
    void finished();

protected:
    void finish(Status status, QString errorMessage);

private:
    Status m_status = Status::Loading;
    QString m_errorMessage;
};

// One backend request in flight, and then its outcome. It starts (or takes over) a coroutine and
// records its value, or its failure as the text shown to the user: the message of a
// SelvaneApiException unchanged, or `fallbackMessage` for any other exception. Copies share one state;
// the value lives as long as the last copy. Reloads replace the handle with a new one: nothing is
// ever retried or mutated in place.
template <typename T> class PendingResult
{
public:
    using Status = PendingResultState::Status;

    PendingResult() = default;

    explicit PendingResult(QCoro::Task<T> task,
                           QString fallbackMessage = QStringLiteral("Impossible de charger les données."))
        : m_shared(std::make_shared<Shared>())
    {
        watch(m_shared, std::move(task), std::move(fallbackMessage));
    }

    bool isNull() const { return !m_shared; }
    Status status() const { return m_shared ? m_shared->status() : Status::Loading; }
    bool isLoading() const { return status() == Status::Loading; }
    bool isReady() const { return status() == Status::Ready; }
    bool isFailed() const { return status() == Status::Failed; }

    // The value; only when ready.
    const T &value() const
    {
        Q_ASSERT(isReady());
        return *m_shared->value;
    }

    QString errorMessage() const { return m_shared ? m_shared->errorMessage() : QString(); }

    // The object that signals `finished`; null for a null handle.
    PendingResultState *state() const { return m_shared.get(); }

private:
    struct Shared : PendingResultState
    {
        std::optional<T> value;

        void complete(std::optional<T> result, QString error)
        {
            value = std::move(result);
            finish(value ? Status::Ready : Status::Failed, std::move(error));
        }
    };

    // Holds the shared state until the request has ended, whoever still holds a handle.
    static QCoro::Task<> watch(std::shared_ptr<Shared> shared, QCoro::Task<T> task, QString fallbackMessage)
    {
        std::optional<T> result;
        QString error;
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = failureText(std::current_exception(), fallbackMessage);
        }
        shared->complete(std::move(result), std::move(error));
    }

    std::shared_ptr<Shared> m_shared;
};
