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

bool isSocketFailure(Error error)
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
        return true;
    default:
        return false;
    }
}

} // namespace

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

    // One limit for opening the connection and sending, then another from the end of the request to
    // the reply's head.
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &limit,
                     [&limit, replyHead = limits.replyHead] { limit.start(replyHead); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &limit, &QTimer::stop);
    limit.start(limits.connect);

    co_await reply;

    if (timedOut)
        throw SelvaneApiException::timedOut();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && isHttpStatusError(reply->error()))
        co_return HttpRawReply{status.toInt(), reply->readAll()};
    if (isSocketFailure(reply->error()))
        throw SelvaneApiException::connectionFailed();
    throw HttpTransportError(reply->error(), reply->errorString());
}
