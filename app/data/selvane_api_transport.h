#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroTask>

#include <chrono>

// How long a backend call may wait: to open its connection, then from the end of the request to the
// reply's status and headers, and from its start to the last byte of the reply's body, so a body that
// stalls cannot hold a caller for ever. And how large a reply's body may be: past that, the reply is
// not read any further.
struct SelvaneApiLimits
{
    std::chrono::milliseconds connect{15000};
    std::chrono::milliseconds replyHead{20000};
    std::chrono::milliseconds total{45000};
    // The largest reply, a page of a hundred orders or the finances, is a few ten kilobytes.
    qint64 maxBodyBytes = 4 * 1024 * 1024;
};

// An HTTP reply as received, whatever its status.
struct HttpRawReply
{
    int status = 0;
    QByteArray body;
};

// Sends one POST on a client of its own, which is closed forcibly before the result or the failure is
// handed back; nothing is reused between calls and redirects are not followed. An error status is a
// reply like any other. Throws SelvaneApiException for a time-out ("Le serveur met trop de temps à
// répondre. Réessayez."), a socket-level failure ("Connexion impossible. Vérifiez votre accès
// Internet.") or a body beyond the size limit ("Réponse serveur illisible."), and HttpTransportError
// for any other failure.
QCoro::Task<HttpRawReply> sendSelvanePost(QNetworkRequest request, QByteArray body, SelvaneApiLimits limits);

// Whether Qt's error for a call that got no reply means the network or the server could not be
// reached (refused, reset, host not found, network or host unreachable…).
bool isSelvaneConnectionFailure(QNetworkReply::NetworkError error);
