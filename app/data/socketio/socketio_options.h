#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <utility>

// How long the client waits, and how it spaces its reconnection attempts.
struct SocketIoTimings
{
    std::chrono::milliseconds reconnectionDelay{1000};
    std::chrono::milliseconds reconnectionDelayMax{5000};
    double randomizationFactor = 0.5;
    // From opening the WebSocket to the server's acceptance of the connect packet.
    std::chrono::milliseconds timeout{20000};
    // How long a connection must hold before the delays start over from the shortest: a server (or a
    // proxy) that accepts and drops every connection at once is not hammered.
    std::chrono::milliseconds stableAfter{10000};
};

// One client's connection: WebSocket transport only, default namespace, its own manager, reconnection
// without limit.
struct SocketIoOptions
{
    // http(s) or ws(s) URL of the server; the Engine.IO path "/socket.io/" is used on its host.
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> extraHeaders;
    // Sent in the connect packet; none when null.
    nlohmann::ordered_json auth;
    SocketIoTimings timings;
};
