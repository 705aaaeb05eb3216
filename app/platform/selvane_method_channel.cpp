/*
 * Turns the messenger's replies into a value or an exception for the calling end, and ties an
 * installed handler to the lifetime of the channel object on the answering end.
 */
#include "platform/selvane_method_channel.h"

#include "platform/selvane_channel_exception.h"

SelvaneMethodChannel::SelvaneMethodChannel(QString name, SelvaneMessenger &messenger)
    : m_name(std::move(name))
    , m_messenger(messenger)
{}

SelvaneMethodChannel::~SelvaneMethodChannel()
{
    removeHandler();
}

QCoro::Task<QVariant> SelvaneMethodChannel::invokeMethod(QString method, QVariant argument) const
{
    // Copied before the wait: the reply may arrive after this channel object is gone.
    const QString channel = m_name;
    const SelvaneMethodReply reply = co_await m_messenger.send(channel, SelvaneMethodCall{method, argument});
    switch (reply.kind()) {
    case SelvaneMethodReply::Kind::Success:
        co_return reply.value();
    case SelvaneMethodReply::Kind::Error:
        throw SelvaneChannelErrorException(reply.errorCode(), reply.errorMessage(), reply.errorDetails());
    case SelvaneMethodReply::Kind::NotImplemented:
        break;
    }
    // Only a "not implemented" reply gets here. Neither this line nor the switch touches a member,
    // so they work without the channel object.
    throw SelvaneNoHandlerException(channel, method);
}

void SelvaneMethodChannel::setMethodCallHandler(SelvaneMethodCallHandler handler)
{
    // Comes before the test, so an empty handler leaves nothing installed and the id at 0.
    removeHandler();
    if (handler)
        m_handlerId = m_messenger.setMethodCallHandler(m_name, std::move(handler));
}

void SelvaneMethodChannel::removeHandler()
{
    // 0 means that this channel has installed nothing.
    if (m_handlerId != 0)
        m_messenger.removeMethodCallHandler(m_name, m_handlerId);
    m_handlerId = 0;
}
