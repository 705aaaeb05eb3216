#pragma once

#include "data/selvane_api_exception.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <type_traits>

// What the portal learns from the outcome of each of its requests, provided `context` still exists.
struct SessionGuardHandlers
{
    // The backend replied (an accepted request, or a refusal it judged): it is reachable.
    std::function<void()> onAnswered;
    // The backend refused the session itself (SelvaneApiException::endsSession()).
    std::function<void(const SelvaneApiException &)> onSessionEnded;
};

// Passes on the outcome of `request` unchanged, first telling `handlers` what it shows.
template <typename T>
QCoro::Task<T> guardSession(QCoro::Task<T> request, QPointer<QObject> context, SessionGuardHandlers handlers)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(request);
            if (context)
                handlers.onAnswered();
        } else {
            T value = co_await std::move(request);
            if (context)
                handlers.onAnswered();
            co_return value;
        }
    } catch (const SelvaneApiException &failure) {
        if (context && failure.statusCode())
            handlers.onAnswered();
        if (context && failure.endsSession())
            handlers.onSessionEnded(failure);
        throw;
    }
}
