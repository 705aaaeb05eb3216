#pragma once

#include "scripted_http_server.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

// Reading what the scripted server received as backend calls.

// The operation ("e") of a backend call.
inline QString backendOperation(const RecordedHttpRequest &request)
{
    return QUrlQuery(QUrl(QString::fromUtf8(request.target)).query()).queryItemValue(QStringLiteral("e"));
}

// The operations received from the `from`-th request on, in order of arrival.
inline QStringList backendOperations(const ScriptedHttpServer &server, qsizetype from = 0)
{
    QStringList operations;
    for (qsizetype index = from; index < server.requests().size(); ++index)
        operations << backendOperation(server.requests().at(index));
    return operations;
}

// The bodies of the calls of `operation` from the `from`-th request on.
inline QList<nlohmann::ordered_json> backendBodies(const ScriptedHttpServer &server, const QString &operation,
                                                   qsizetype from = 0)
{
    QList<nlohmann::ordered_json> bodies;
    for (qsizetype index = from; index < server.requests().size(); ++index) {
        const RecordedHttpRequest &request = server.requests().at(index);
        if (backendOperation(request) == operation)
            bodies << nlohmann::ordered_json::parse(request.body.toStdString(), nullptr, false);
    }
    return bodies;
}
