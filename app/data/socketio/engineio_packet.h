#pragma once

#include <QString>

#include <chrono>
#include <optional>

// One Engine.IO (protocol 4) packet as carried by a WebSocket text frame: a type digit, then its data.
struct EngineIoPacket
{
    enum class Type { Open, Close, Ping, Pong, Message, Upgrade, Noop };

    Type type = Type::Noop;
    QString data;

    static std::optional<EngineIoPacket> decode(const QString &frame);
    QString encode() const;
};

// The value of an ASCII digit, none for any other character (other scripts' digits included).
std::optional<int> asciiDigit(QChar c);

// What the server announces in its open packet; none when it is not readable, ping settings under a
// second or over a day included. Its maxPayload only bounds HTTP long-polling bodies, which this client
// never uses.
struct EngineIoHandshake
{
    QString sid;
    std::chrono::milliseconds pingInterval{0};
    std::chrono::milliseconds pingTimeout{0};

    static std::optional<EngineIoHandshake> parse(const QString &openData);
};
