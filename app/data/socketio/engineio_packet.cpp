#include "data/socketio/engineio_packet.h"

#include "data/selvane_json_reader.h"

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Servers ping every half minute or so; beyond two minutes a setting is garbage, and would leave a frozen
// server unnoticed for that long. Below a second the ping watchdog would give up on a healthy connection
// at once and reconnect in a loop.
constexpr std::chrono::milliseconds kMinDuration = 1s;
constexpr std::chrono::milliseconds kMaxDuration = 2min;

std::optional<std::chrono::milliseconds> duration(const Json &object, const char *key)
{
    const auto value = object.find(key);
    if (value == object.end() || !value->is_number_unsigned())
        return std::nullopt;
    const std::uint64_t milliseconds = value->get<std::uint64_t>();
    if (milliseconds < std::uint64_t(kMinDuration.count()) ||
        milliseconds > std::uint64_t(kMaxDuration.count()))
        return std::nullopt;
    return std::chrono::milliseconds(milliseconds);
}

} // namespace

std::optional<int> asciiDigit(QChar c)
{
    // QChar::digitValue() also reads "٤" or "２" as digits; the protocols know only ASCII ones.
    if (c < u'0' || c > u'9')
        return std::nullopt;
    return c.unicode() - u'0';
}

std::optional<EngineIoPacket> EngineIoPacket::decode(const QString &frame)
{
    if (frame.isEmpty())
        return std::nullopt;
    const std::optional<int> digit = asciiDigit(frame.front());
    if (!digit || *digit > int(Type::Noop))
        return std::nullopt;
    return EngineIoPacket{Type(*digit), frame.mid(1)};
}

QString EngineIoPacket::encode() const
{
    return QString::number(int(type)) + data;
}

std::optional<EngineIoHandshake> EngineIoHandshake::parse(const QString &openData)
{
    const std::optional<Json> json = readJson(openData.toUtf8());
    if (!json || !json->is_object())
        return std::nullopt;
    const auto sid = json->find("sid");
    const auto pingInterval = duration(*json, "pingInterval");
    const auto pingTimeout = duration(*json, "pingTimeout");
    if (sid == json->end() || !sid->is_string() || !pingInterval || !pingTimeout)
        return std::nullopt;
    return EngineIoHandshake{QString::fromStdString(sid->get<std::string>()), *pingInterval, *pingTimeout};
}
