#pragma once

#include <QEventLoop>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace awaitTaskDetail {

template <typename T> using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T> struct Outcome
{
    std::optional<Stored<T>> value;
    std::exception_ptr failure;
    QEventLoop *loop = nullptr;
};

// Shares the outcome so a task still pending when the test gives up can finish without harm.
template <typename T> QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->value.emplace();
        } else {
            outcome->value.emplace(co_await task);
        }
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    if (outcome->loop)
        outcome->loop->quit();
}

} // namespace awaitTaskDetail

// Runs the event loop until `task` completes; gives its result or rethrows its failure (QCoro::waitFor
// would hang on a failure). Throws std::runtime_error when the task is still pending after `limit`.
template <typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    auto outcome = std::make_shared<awaitTaskDetail::Outcome<T>>();
    auto settling = awaitTaskDetail::settle(std::move(task), outcome);
    if (!outcome->value && !outcome->failure) {
        QEventLoop loop;
        outcome->loop = &loop;
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        outcome->loop = nullptr;
    }
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    if (!outcome->value)
        throw std::runtime_error("the task was still pending when the test stopped waiting");
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}
