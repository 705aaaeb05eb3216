/*
 * Converts Socket.IO packets between their text form and SocketIoPacket. decode() moves one
 * position through the text: type digit, attachment count for binary types, namespace, id, then
 * JSON for the rest. It ends with a check of the payload against the type, so callers can use the
 * data of a decoded event or refusal without testing it again.
 */
#include "data/socketio/socketio_packet.h"

#include "data/selvane_json_reader.h"
#include "data/socketio/engineio_packet.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

bool isBinary(SocketIoPacket::Type type)
{
    return type == SocketIoPacket::Type::BinaryEvent || type == SocketIoPacket::Type::BinaryAck;
}

// SocketIoClient dereferences the payload of ConnectError and Event packets on the strength of
// these rules; loosening them means adding checks there.
bool hasValidData(SocketIoPacket::Type type, const std::optional<Json> &data)
{
    switch (type) {
    case SocketIoPacket::Type::Connect:
        return !data || data->is_object();
    case SocketIoPacket::Type::Disconnect:
        return !data;
    case SocketIoPacket::Type::ConnectError:
        return data && (data->is_object() || data->is_string());
    case SocketIoPacket::Type::Event:
    case SocketIoPacket::Type::BinaryEvent:
        return data && data->is_array() && !data->empty() &&
               ((*data)[0].is_string() || (*data)[0].is_number());
    case SocketIoPacket::Type::Ack:
    case SocketIoPacket::Type::BinaryAck:
        return data && data->is_array();
    }
    return false;
}

// Reads the digits starting at `pos`; leaves `pos` after them.
std::optional<qint64> readNumber(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && asciiDigit(text.at(pos)))
        ++pos;
    // None stands for both no digits and a number too large for qint64; `pos` has moved only in
    // the second case, which is how decode() tells a missing id from a bad one.
    if (pos == start)
        return std::nullopt;
    bool ok = false;
    const qint64 value = QStringView(text).mid(start, pos - start).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<SocketIoPacket> SocketIoPacket::decode(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<int> digit = asciiDigit(text.front());
    if (!digit || *digit > int(Type::BinaryAck))
        return std::nullopt;

    SocketIoPacket packet;
    packet.type = Type(*digit);
    qsizetype pos = 1;

    if (isBinary(packet.type)) {
        // The count and its dash are required but not kept: in "51-[…]" the payload starts at
        // position 3.
        if (!readNumber(text, pos) || pos >= text.size() || text.at(pos) != u'-')
            return std::nullopt;
        ++pos;
    }

    if (pos < text.size() && text.at(pos) == u'/') {
        const qsizetype comma = text.indexOf(u',', pos);
        // Without a comma the namespace takes the rest of the text. In "2/admin,12[…]" it is
        // "/admin", the id is 12 and the payload starts at position 10.
        const qsizetype end = comma < 0 ? text.size() : comma;
        packet.nsp = text.mid(pos, end - pos);
        pos = comma < 0 ? end : end + 1;
    }

    const qsizetype idStart = pos;
    packet.id = readNumber(text, pos);
    if (pos > idStart && !packet.id)
        return std::nullopt;

    if (pos < text.size()) {
        // The same reader as for backend replies: strict, and no deeper than its nesting limit.
        packet.data = readJson(QStringView(text).mid(pos).toUtf8());
        if (!packet.data)
            return std::nullopt;
    }

    if (!hasValidData(packet.type, packet.data))
        return std::nullopt;
    return packet;
}

QString SocketIoPacket::encode() const
{
    QString text = QString::number(int(type));
    // The default namespace is left out, with its comma; any other needs the comma to separate it
    // from what follows.
    if (nsp != u"/"_s)
        text += nsp + u',';
    if (id)
        text += QString::number(*id);
    if (data)
        text += QString::fromStdString(data->dump(-1, ' ', false, Json::error_handler_t::replace));
    return text;
}
