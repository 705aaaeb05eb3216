#pragma once

#include "platform/selvane_channel_exception.h"
#include "platform/selvane_startup_state.h"

#include <QCoroTask>
#include <QTest>
#include <QVariant>

#include <memory>

// How a call over a method channel ended, in a form tests can compare and print.
struct ChannelCallOutcome
{
    enum class Kind { Pending, Completed, NoHandler, ErrorReply, Failure };

    Kind kind = Kind::Pending;
    QVariant value;  // Completed: the result (null for calls without one)
    QString code;    // ErrorReply
    QString message; // ErrorReply

    static ChannelCallOutcome completed(const QVariant &value = {})
    {
        return {Kind::Completed, value, {}, {}};
    }
    static ChannelCallOutcome noHandler() { return {Kind::NoHandler, {}, {}, {}}; }
    static ChannelCallOutcome errorReply(const QString &code, const QString &message)
    {
        return {Kind::ErrorReply, {}, code, message};
    }
    static ChannelCallOutcome failure() { return {Kind::Failure, {}, {}, {}}; }

    friend bool operator==(const ChannelCallOutcome &, const ChannelCallOutcome &) = default;
};
Q_DECLARE_METATYPE(ChannelCallOutcome)

char *toString(const ChannelCallOutcome &outcome);

// A startup state as a comparable value: {"supported": bool, "enabled": bool}.
QVariant startupStateValue(const SelvaneStartupState &state);

namespace ChannelCallOutcomeDetail {

inline QVariant resultValue(const QVariant &value)
{
    return value;
}
inline QVariant resultValue(const SelvaneStartupState &state)
{
    return startupStateValue(state);
}

template <typename T> QCoro::Task<> record(QCoro::Task<T> task, std::shared_ptr<ChannelCallOutcome> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            *outcome = ChannelCallOutcome::completed();
        } else {
            *outcome = ChannelCallOutcome::completed(resultValue(co_await task));
        }
    } catch (const SelvaneNoHandlerException &) {
        *outcome = ChannelCallOutcome::noHandler();
    } catch (const SelvaneChannelErrorException &error) {
        *outcome = ChannelCallOutcome::errorReply(error.code(), error.message());
    } catch (const SelvaneChannelException &) {
        *outcome = ChannelCallOutcome::failure();
    }
}

} // namespace ChannelCallOutcomeDetail

// Follows a call that is under way: the outcome stays Pending until the call ends.
template <typename T> std::shared_ptr<const ChannelCallOutcome> watchCall(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<ChannelCallOutcome>();
    ChannelCallOutcomeDetail::record(std::move(task), outcome);
    return outcome;
}

// The outcome of the call, waiting for it up to five seconds (Pending if it never ends).
template <typename T> ChannelCallOutcome waitForCall(QCoro::Task<T> task)
{
    const auto outcome = watchCall(std::move(task));
    (void)QTest::qWaitFor([&outcome] { return outcome->kind != ChannelCallOutcome::Kind::Pending; }, 5000);
    return *outcome;
}
