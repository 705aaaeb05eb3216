// Socket.IO packets: what decodes has the shape its type requires, and what the client would write
// back from it reads the same.
#include "data/selvane_json_reader.h"
#include "data/socketio/socketio_packet.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto packet = SocketIoPacket::decode(text);
    if (!packet)
        return 0;

    using Type = SocketIoPacket::Type;
    FUZZ_CHECK(text.front() >= u'0' && text.front() <= u'6');
    FUZZ_CHECK(!packet->id || *packet->id >= 0);
    switch (packet->type) {
    case Type::Event:
    case Type::BinaryEvent:
        FUZZ_CHECK(packet->data && packet->data->is_array() && !packet->data->empty());
        break;
    case Type::Connect:
        FUZZ_CHECK(!packet->data || packet->data->is_object());
        break;
    case Type::Disconnect:
        FUZZ_CHECK(!packet->data);
        break;
    case Type::ConnectError:
        FUZZ_CHECK(packet->data && (packet->data->is_object() || packet->data->is_string()));
        break;
    case Type::Ack:
    case Type::BinaryAck:
        FUZZ_CHECK(packet->data && packet->data->is_array());
        break;
    }

    // Binary packets lose their attachment count when written, which the client never does.
    if (packet->type == Type::BinaryEvent || packet->type == Type::BinaryAck)
        return 0;
    // A namespace holding a comma, or followed by digits without one, cannot be written back the same.
    if (packet->nsp.contains(u',') || (packet->nsp != u"/" && !text.contains(u',')))
        return 0;
    const auto again = SocketIoPacket::decode(packet->encode());
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->type == packet->type && again->nsp == packet->nsp && again->id == packet->id);
    FUZZ_CHECK(again->data.has_value() == packet->data.has_value());
    if (packet->data)
        FUZZ_CHECK(*again->data == *packet->data);
    return 0;
}
