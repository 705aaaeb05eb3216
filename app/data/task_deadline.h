#pragma once

#include <QObject>

#include <QCoroSignal>
#include <QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// Says that a task raced against a deadline has ended.
class TaskEnded : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void ended();
};

namespace task_deadline {

template <typename T> struct Outcome
{
    std::optional<T> value;
    std::exception_ptr failure;
    bool done = false;
};

template <> struct Outcome<void>
{
    std::exception_ptr failure;
    bool done = false;
};

// Runs `task` to its end, whoever still waits for it.
template <typename T>
QCoro::Task<> runToEnd(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome,
                       std::shared_ptr<TaskEnded> ended)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->done = true;
    Q_EMIT ended->ended();
}

} // namespace task_deadline

// The outcome of `task` when it ends within `deadline`; otherwise what `timedOut()` returns is thrown. A task
// that misses its deadline still runs to its end, and its late outcome is dropped.
template <typename T, typename TimedOut>
QCoro::Task<T> withinDeadline(QCoro::Task<T> task, std::chrono::milliseconds deadline, TimedOut timedOut)
{
    auto outcome = std::make_shared<task_deadline::Outcome<T>>();
    auto ended = std::make_shared<TaskEnded>();
    task_deadline::runToEnd(std::move(task), outcome, ended);
    if (!outcome->done && !co_await qCoro(ended.get(), &TaskEnded::ended, deadline))
        throw timedOut();
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*outcome->value);
}
