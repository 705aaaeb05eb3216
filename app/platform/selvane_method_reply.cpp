/*
 * Builds each kind of reply through its own factory, which fills only the fields of that kind; the
 * others keep their defaults, so an error reply has an invalid QVariant as its value.
 */
#include "platform/selvane_method_reply.h"

SelvaneMethodReply SelvaneMethodReply::success(const QVariant &value)
{
    SelvaneMethodReply reply(Kind::Success);
    reply.m_value = value;
    return reply;
}

SelvaneMethodReply SelvaneMethodReply::error(const QString &code, const QString &message,
                                             const QVariant &details)
{
    SelvaneMethodReply reply(Kind::Error);
    reply.m_errorCode = code;
    reply.m_errorMessage = message;
    reply.m_errorDetails = details;
    return reply;
}

SelvaneMethodReply SelvaneMethodReply::notImplemented()
{
    return SelvaneMethodReply(Kind::NotImplemented);
}
