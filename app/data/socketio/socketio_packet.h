#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One Socket.IO (protocol 5) packet, carried in an Engine.IO message:
// <type>[<attachments>-][<namespace>,][<ack id>][<JSON data>]
struct SocketIoPacket
{
    enum class Type { Connect, Disconnect, Event, Ack, ConnectError, BinaryEvent, BinaryAck };

    Type type = Type::Connect;
    QString nsp = QStringLiteral("/");
    std::optional<qint64> id;
    std::optional<nlohmann::ordered_json> data;

    // Gives nothing for text that is not a well-formed packet, including data of the wrong shape
    // for the packet type.
    static std::optional<SocketIoPacket> decode(const QString &text);
    // Binary packets are never sent, so their attachment count is not written.
    QString encode() const;
};
