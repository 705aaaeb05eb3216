#include "data/selvane_api_transport.h"

#include "data/http_one_shot_body.h"
#include "data/http_transport_error.h"
#include "data/selvane_api_exception.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace {

using Error = QNetworkReply::NetworkError;

// How far ahead of the reader Qt may receive a reply's body.
constexpr qint64 kReadAhead = 256 * 1024;

// A client serves one call: whatever the outcome, its connections are abandoned, not kept for reuse.
struct ForcibleClose
{
    void operator()(QNetworkAccessManager *manager) const
    {
        manager->clearConnectionCache();
        manager->deleteLater(); // the reply, its child, may still be emitting
    }
};

// Qt flags HTTP error statuses as errors although the whole reply is there.
bool isHttpStatusError(Error error)
{
    return error == Error::NoError ||
           (error >= Error::ContentAccessDenied && error <= Error::UnknownContentError) ||
           error == Error::ProtocolInvalidOperationError ||
           error == Error::ProxyAuthenticationRequiredError ||
           (error >= Error::InternalServerError && error <= Error::UnknownServerError);
}

} // namespace

bool isSelvaneConnectionFailure(Error error)
{
    switch (error) {
    case Error::ContentReSendError: // the connection closed before any reply: see HttpOneShotBody
    case Error::ConnectionRefusedError:
    case Error::RemoteHostClosedError:
    case Error::HostNotFoundError:
    case Error::TimeoutError:
    case Error::TemporaryNetworkFailureError:
    case Error::NetworkSessionFailedError:
    case Error::ProxyConnectionRefusedError:
    case Error::ProxyConnectionClosedError:
    case Error::ProxyNotFoundError:
    case Error::ProxyTimeoutError:
    // What Qt gives for a socket error it has no name for: "network unreachable", "host unreachable".
    case Error::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

QCoro::Task<HttpRawReply> sendSelvanePost(QNetworkRequest request, QByteArray body, SelvaneApiLimits limits)
{
    const std::unique_ptr<QNetworkAccessManager, ForcibleClose> client(new QNetworkAccessManager);
    // Plain HTTP/1.1; a redirect is a reply like any other.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Streamed from a body that cannot be rewound, so Qt cannot repeat the request on its own.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *upload = new HttpOneShotBody(std::move(body), client.get());
    QNetworkReply *reply = client->post(request, upload);
    // Qt reads no further ahead than this, so a reply too large is refused before it fills the memory.
    reply->setReadBufferSize(kReadAhead);

    // Connections made below end with this call, even if the reply outlives it for a moment.
    QObject scope;
    bool timedOut = false;
    bool tooLarge = false;
    const auto giveUp = [reply](bool &why) {
        if (why || reply->isFinished())
            return;
        why = true;
        reply->abort();
    };

    // One limit for opening the connection and sending, then another from the end of the request to
    // the reply's head; and one for the whole call, body included.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &scope, [&timedOut, &giveUp] { giveUp(timedOut); });
    QObject::connect(reply, &QNetworkReply::requestSent, &scope,
                     [&limit, replyHead = limits.replyHead] { limit.start(replyHead); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &scope, [&] {
        limit.stop();
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > limits.maxBodyBytes)
            giveUp(tooLarge);
    });
    limit.start(limits.connect);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &scope, [&timedOut, &giveUp] { giveUp(timedOut); });
    deadline.start(limits.total);

    // Read as it arrives, so the size is known without a length announced (or a false one).
    QByteArray received;
    QObject::connect(reply, &QNetworkReply::readyRead, &scope, [&] {
        if (timedOut || tooLarge)
            return;
        if (received.size() + reply->bytesAvailable() > limits.maxBodyBytes) {
            giveUp(tooLarge);
            return;
        }
        received += reply->readAll();
    });

    co_await reply;

    if (tooLarge)
        throw SelvaneApiException::unreadableReply();
    if (timedOut)
        throw SelvaneApiException::timedOut();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && isHttpStatusError(reply->error())) {
        received += reply->readAll();
        if (received.size() > limits.maxBodyBytes)
            throw SelvaneApiException::unreadableReply();
        co_return HttpRawReply{status.toInt(), std::move(received)};
    }
    if (isSelvaneConnectionFailure(reply->error()))
        throw SelvaneApiException::connectionFailed();
    throw HttpTransportError(reply->error(), reply->errorString());
}
