#pragma once

#include <QString>
#include <QVariant>

// The one reply a method call gets: success with a value, an error with a code, a message and details,
// or "not implemented" (the handler does not know the method).
class SelvaneMethodReply
{
public:
    enum class Kind { Success, Error, NotImplemented };

    static SelvaneMethodReply success(const QVariant &value = {});
    static SelvaneMethodReply error(const QString &code, const QString &message,
                                    const QVariant &details = {});
    static SelvaneMethodReply notImplemented();

    Kind kind() const { return m_kind; }
    const QVariant &value() const { return m_value; }
    const QString &errorCode() const { return m_errorCode; }
    const QString &errorMessage() const { return m_errorMessage; }
    const QVariant &errorDetails() const { return m_errorDetails; }

private:
    explicit SelvaneMethodReply(Kind kind)
        : m_kind(kind)
    {}

    Kind m_kind;
    QVariant m_value;
    QString m_errorCode;
    QString m_errorMessage;
    QVariant m_errorDetails;
};
