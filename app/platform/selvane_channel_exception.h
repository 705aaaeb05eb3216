#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <exception>

// A method call that did not succeed. The base type stands for a failure of the messaging itself (an
// argument or reply that cannot cross the channel, a handler that failed or never replied); the two
// subtypes are the answers a host can give.
class SelvaneChannelException : public std::exception
{
public:
    explicit SelvaneChannelException(const QString &message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// The call reached no handler: none is installed for the channel, or it answered "not implemented".
class SelvaneNoHandlerException : public SelvaneChannelException
{
public:
    SelvaneNoHandlerException(const QString &channel, const QString &method);
};

// The handler answered with an error. Its message is written for the user.
class SelvaneChannelErrorException : public SelvaneChannelException
{
public:
    SelvaneChannelErrorException(const QString &code, const QString &message, const QVariant &details);

    const QString &code() const { return m_code; }
    const QVariant &details() const { return m_details; }

private:
    QString m_code;
    QVariant m_details;
};
