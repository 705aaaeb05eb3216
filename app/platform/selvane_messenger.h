#pragma once

#include "platform/selvane_method_call.h"
#include "platform/selvane_method_reply.h"
#include "platform/selvane_method_responder.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>

// The meeting point of method channels in this process: handlers are installed under a channel name,
// and calls sent to that name reach them. Delivery is always asynchronous: a handler runs from the
// event loop, never inside the caller's send, and the reply reaches the caller from the event loop
// too, never inside the handler.
class SelvaneMessenger : public QObject
{
public:
    using HandlerId = quint64;

    // The messenger that the host and the application share.
    static SelvaneMessenger &process();

    SelvaneMessenger() = default;

    // Installs handler for channel, replacing any other; returns the key that removes it again.
    HandlerId setMethodCallHandler(const QString &channel, SelvaneMethodCallHandler handler);
    // Removes the handler only if it is still the one installed under id.
    void removeMethodCallHandler(const QString &channel, HandlerId id);

    // A call that reaches no handler is answered "not implemented". Throws SelvaneChannelException
    // when the argument cannot cross the channel or no reply could be delivered.
    QCoro::Task<SelvaneMethodReply> send(QString channel, SelvaneMethodCall call);

private:
    class ReplyAwaiter;

    void deliver(const QString &channel, const SelvaneMethodCall &call,
                 const SelvaneMethodResponder &responder);

    struct InstalledHandler
    {
        HandlerId id;
        SelvaneMethodCallHandler handler;
    };
    QHash<QString, InstalledHandler> m_handlers;
    HandlerId m_lastHandlerId = 0;
};
