#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The host answered that it could not do what was asked. The message is written for the user.
class SelvaneHostException : public std::exception
{
public:
    SelvaneHostException(QString code, QString message)
        : m_code(std::move(code))
        , m_message(std::move(message))
        , m_what(m_message.toUtf8())
    {}

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QString m_message;
    QByteArray m_what;
};

// No host was given to the application (tests, or a platform without one).
class SelvaneNoHostException : public std::exception
{
public:
    const char *what() const noexcept override { return "no desktop host"; }
};
