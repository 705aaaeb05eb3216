#pragma once

#include "data/selvane_api_exception.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <type_traits>

// Passes on the outcome of `request` unchanged and, when the backend refused the session, first tells
// `onRefused` with the failure, provided `context` still exists.
template <typename T>
QCoro::Task<T> guardSession(QCoro::Task<T> request, QPointer<QObject> context,
                            std::function<void(const SelvaneApiException &)> onRefused)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(request);
        else
            co_return co_await std::move(request);
    } catch (const SelvaneApiException &failure) {
        if (failure.refusesSession() && context)
            onRefused(failure);
        throw;
    }
}
