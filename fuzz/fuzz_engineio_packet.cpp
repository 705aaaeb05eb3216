// Engine.IO frames and the open packet's handshake.
#include "data/socketio/engineio_packet.h"

#include "fuzz_support.h"

using namespace std::chrono_literals;

// Tries each input both as a packet and as a handshake, and aborts when an accepted one breaks a
// rule; refused input simply passes.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Invalid UTF-8 turns into U+FFFD here, so the round trip below is compared with this text,
    // not with the raw bytes.
    const QString frame = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const auto packet = EngineIoPacket::decode(frame)) {
        FUZZ_CHECK(frame.front() >= u'0' && frame.front() <= u'6');
        FUZZ_CHECK(packet->encode() == frame);
        const auto again = EngineIoPacket::decode(packet->encode());
        FUZZ_CHECK(again && again->type == packet->type && again->data == packet->data);
    }

    if (const auto handshake = EngineIoHandshake::parse(frame)) {
        for (const auto duration : {handshake->pingInterval, handshake->pingTimeout})
            FUZZ_CHECK(duration >= 1s && duration <= 2min);
    }
    return 0;
}
