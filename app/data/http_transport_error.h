#pragma once

#include <QNetworkReply>
#include <QString>

#include <stdexcept>

// A failure of an HTTP exchange that is neither a time-out nor a plain connection failure (a protocol
// error, a failed TLS handshake…). Backend calls pass it on unchanged; screens show a text of their own.
class HttpTransportError : public std::runtime_error
{
public:
    HttpTransportError(QNetworkReply::NetworkError code, const QString &description)
        : std::runtime_error(description.toStdString())
        , m_code(code)
    {}

    QNetworkReply::NetworkError code() const { return m_code; }

private:
    QNetworkReply::NetworkError m_code;
};
