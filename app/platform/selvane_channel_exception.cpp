/*
 * Builds the exceptions of a failed method call. The base keeps its message a second time as UTF-8
 * bytes, so that the pointer what() returns stays valid as long as the exception.
 */
#include "platform/selvane_channel_exception.h"

SelvaneChannelException::SelvaneChannelException(const QString &message)
    : m_message(message)
    , m_what(message.toUtf8())
{}

// The method fills %1 and the channel %2, the reverse of the parameter order.
SelvaneNoHandlerException::SelvaneNoHandlerException(const QString &channel, const QString &method)
    : SelvaneChannelException(QStringLiteral("No handler for \"%1\" on %2").arg(method, channel))
{}

SelvaneChannelErrorException::SelvaneChannelErrorException(const QString &code, const QString &message,
                                                           const QVariant &details)
    : SelvaneChannelException(message)
    , m_code(code)
    , m_details(details)
{}
