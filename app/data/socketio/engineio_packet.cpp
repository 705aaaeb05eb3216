#include "data/socketio/engineio_packet.h"

#include <nlohmann/json.hpp>

namespace {

// A day is far beyond any sensible ping setting; larger values are treated as garbage.
constexpr std::uint64_t kMaxDurationMs = 24 * 60 * 60 * 1000;

std::optional<std::chrono::milliseconds> duration(const nlohmann::json &object, const char *key)
{
    const auto value = object.find(key);
    if (value == object.end() || !value->is_number_unsigned() || value->get<std::uint64_t>() > kMaxDurationMs)
        return std::nullopt;
    return std::chrono::milliseconds(value->get<std::uint64_t>());
}

} // namespace

std::optional<EngineIoPacket> EngineIoPacket::decode(const QString &frame)
{
    if (frame.isEmpty())
        return std::nullopt;
    const int digit = frame.front().digitValue();
    if (digit < int(Type::Open) || digit > int(Type::Noop))
        return std::nullopt;
    return EngineIoPacket{Type(digit), frame.mid(1)};
}

QString EngineIoPacket::encode() const
{
    return QString::number(int(type)) + data;
}

std::optional<EngineIoHandshake> EngineIoHandshake::parse(const QString &openData)
{
    const auto json = nlohmann::json::parse(openData.toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto sid = json.find("sid");
    const auto pingInterval = duration(json, "pingInterval");
    const auto pingTimeout = duration(json, "pingTimeout");
    if (sid == json.end() || !sid->is_string() || !pingInterval || !pingTimeout)
        return std::nullopt;
    return EngineIoHandshake{QString::fromStdString(sid->get<std::string>()), *pingInterval, *pingTimeout};
}
