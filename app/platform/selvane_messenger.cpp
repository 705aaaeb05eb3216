/*
 * Carries method calls from coroutines to the handler installed for a channel, and the outcomes
 * back. send() checks the argument and suspends on a ReplyAwaiter, which queues deliver() on the
 * messenger's event loop; the responder given to the handler stores the outcome and queues the
 * sender's resumption. Neither side therefore runs inside the other's call stack, and a handler
 * may answer after it has returned.
 */
#include "platform/selvane_messenger.h"

#include "platform/selvane_method_codec.h"

#include <QPointer>

#include <coroutine>
#include <optional>

// Created on first use.
Q_GLOBAL_STATIC(SelvaneMessenger, processMessenger)

SelvaneMessenger &SelvaneMessenger::process()
{
    return *processMessenger;
}

SelvaneMessenger::HandlerId SelvaneMessenger::setMethodCallHandler(const QString &channel,
                                                                   SelvaneMethodCallHandler handler)
{
    // Counted up before use, so the first id is 1 and an id is not handed out again when a handler
    // is replaced.
    const HandlerId id = ++m_lastHandlerId;
    m_handlers.insert(channel, InstalledHandler{id, std::move(handler)});
    return id;
}

void SelvaneMessenger::removeMethodCallHandler(const QString &channel, HandlerId id)
{
    const auto installed = m_handlers.constFind(channel);
    // The id keeps a former owner from removing its successor: once handler 1 is replaced by 2,
    // removing with id 1 leaves 2 in place.
    if (installed != m_handlers.cend() && installed->id == id)
        m_handlers.erase(installed);
}

// Suspends the sender until its call has an outcome. The call is handed to the handler and the outcome
// back to the sender through the event loop.
class SelvaneMessenger::ReplyAwaiter
{
public:
    ReplyAwaiter(SelvaneMessenger *messenger, QString channel, SelvaneMethodCall call)
        : m_messenger(messenger)
        , m_channel(std::move(channel))
        , m_call(std::move(call))
        , m_pending(std::make_shared<Pending>())
    {}

    // Suspends even when no handler is installed, so the sender meets every outcome the same way,
    // through the event loop.
    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> sender)
    {
        m_pending->sender = sender;
        SelvaneMethodResponder responder(
            [messenger = m_messenger, pending = m_pending](const SelvaneMethodOutcome &outcome) {
                // Stored before the resumption is queued, because await_resume() reads it without
                // checking that it is there.
                pending->outcome = outcome;
                if (messenger)
                    QMetaObject::invokeMethod(
                        messenger, [pending] { pending->sender.resume(); }, Qt::QueuedConnection);
            });
        // The messenger is the context object, so a call still queued when it is destroyed is
        // dropped and the lambda does not run on a dead pointer.
        QMetaObject::invokeMethod(
            m_messenger,
            [messenger = m_messenger, channel = m_channel, call = m_call, responder] {
                messenger->deliver(channel, call, responder);
            },
            Qt::QueuedConnection);
    }

    SelvaneMethodReply await_resume() const
    {
        // Only a messaging failure is thrown; a missing handler comes back as an ordinary
        // notImplemented reply.
        if (const auto *failure = std::get_if<SelvaneChannelException>(&*m_pending->outcome))
            throw *failure;
        return std::get<SelvaneMethodReply>(*m_pending->outcome);
    }

private:
    // Shared between the awaiter and the responder, so a responder kept by the handler still has
    // somewhere to write.
    struct Pending
    {
        std::coroutine_handle<> sender;
        std::optional<SelvaneMethodOutcome> outcome;
    };

    QPointer<SelvaneMessenger> m_messenger;
    QString m_channel;
    SelvaneMethodCall m_call;
    std::shared_ptr<Pending> m_pending;
};

// The channel and the call are taken by value because the coroutine outlives the caller's
// statement.
QCoro::Task<SelvaneMethodReply> SelvaneMessenger::send(QString channel, SelvaneMethodCall call)
{
    if (!isMethodCodecValue(call.argument))
        throw SelvaneChannelException(
            QStringLiteral("The argument of \"%1\" cannot cross the channel").arg(call.method));
    co_return co_await ReplyAwaiter(this, std::move(channel), std::move(call));
}

void SelvaneMessenger::deliver(const QString &channel, const SelvaneMethodCall &call,
                               const SelvaneMethodResponder &responder)
{
    const auto installed = m_handlers.constFind(channel);
    if (installed == m_handlers.cend()) {
        responder.reply(SelvaneMethodReply::notImplemented());
        return;
    }
    // A copy: the handler may replace or remove itself while it runs.
    const SelvaneMethodCallHandler handler = installed->handler;
    // An exception from the handler becomes a failure for the sender; otherwise it would escape
    // into the event loop and the sender would stay suspended.
    try {
        handler(call, responder);
    } catch (const std::exception &failure) {
        responder.fail(QStringLiteral("The handler of \"%1\" failed: %2")
                           .arg(call.method, QString::fromUtf8(failure.what())));
    } catch (...) {
        responder.fail(QStringLiteral("The handler of \"%1\" failed").arg(call.method));
    }
}
