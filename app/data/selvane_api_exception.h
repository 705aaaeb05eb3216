#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// The one failure of a backend call. `message` is French, written for the user, and shown unchanged;
// `statusCode` is the HTTP status when the failure was judged from a reply; `reason` is the
// backend's machine-readable reason when it gave one.
class SelvaneApiException : public std::exception
{
public:
    explicit SelvaneApiException(QString message, std::optional<int> statusCode = std::nullopt,
                                 std::optional<QString> reason = std::nullopt)
        : m_message(std::move(message))
        , m_statusCode(statusCode)
        , m_reason(std::move(reason))
        , m_what(m_message.toUtf8())
    {}

    // The fixed failures that no reply explains.
    static SelvaneApiException timedOut()
    {
        return SelvaneApiException(QStringLiteral("Le serveur met trop de temps à répondre. Réessayez."));
    }
    static SelvaneApiException connectionFailed()
    {
        return SelvaneApiException(QStringLiteral("Connexion impossible. Vérifiez votre accès Internet."));
    }
    static SelvaneApiException unreadableReply()
    {
        return SelvaneApiException(QStringLiteral("Réponse serveur illisible."));
    }

    const QString &message() const { return m_message; }
    std::optional<int> statusCode() const { return m_statusCode; }
    const std::optional<QString> &reason() const { return m_reason; }
    // At start, a remembered session the backend refuses (401, 403): its token is unknown, ended or not
    // allowed here. No retry can help, only a new sign-in.
    bool refusesSession() const { return m_statusCode == 401 || m_statusCode == 403; }
    // While signed in, the refusal of the session itself: a 401, or a refusal whose reason names the token or
    // the session ("invalid_token", "session_expired"). A 403 without such a reason refuses only the action
    // it answers (this account may not validate that order): the session goes on.
    bool endsSession() const
    {
        if (m_statusCode == 401)
            return true;
        const bool refusal = m_statusCode && *m_statusCode >= 400 && *m_statusCode < 500;
        return refusal && m_reason &&
               (m_reason->contains(QLatin1String("token"), Qt::CaseInsensitive) ||
                m_reason->contains(QLatin1String("session"), Qt::CaseInsensitive));
    }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<int> m_statusCode;
    std::optional<QString> m_reason;
    QByteArray m_what;
};

// What the user reads for a failed call: the message of a SelvaneApiException unchanged, or `fallback`
// for any other exception (a fault of ours, whose text is not written for the user).
inline QString failureText(const std::exception_ptr &failure, const QString &fallback)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SelvaneApiException &exception) {
        return exception.message();
    } catch (...) {
        return fallback;
    }
}
