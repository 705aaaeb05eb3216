#pragma once

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <optional>

// Reads a JSON text (UTF-8, strictly checked) into an ordered_json: the same value that
// ordered_json::parse gives, about three times faster on large replies because every object and list
// is built at its final size. None when the text is not JSON, holds invalid UTF-8, has anything but
// white space after the value, or holds a number too large for a double. Never throws on bad input.
// A member named twice keeps its first place and its last value, as ordered_json::parse does.
std::optional<nlohmann::ordered_json> readJson(QByteArrayView text);
