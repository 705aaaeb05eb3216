#pragma once

#include <QByteArray>
#include <QNetworkRequest>

#include <QCoroTask>

#include <chrono>

// How long a backend call may wait: to open its connection, then from the end of the request to the
// reply's status and headers. Reading the body that follows has no limit of its own.
struct SelvaneApiLimits
{
    std::chrono::milliseconds connect{15000};
    std::chrono::milliseconds replyHead{20000};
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
// répondre. Réessayez.") or a socket-level failure ("Connexion impossible. Vérifiez votre accès
// Internet."), and HttpTransportError for any other failure.
QCoro::Task<HttpRawReply> sendSelvanePost(QNetworkRequest request, QByteArray body, SelvaneApiLimits limits);
