#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// Lenient readers of backend JSON. None of them fails or throws: a missing member, a null, a value of
// the wrong type or an unreadable text gives a fixed default, so a sloppy reply still builds a record.

// The member `key` of `object`, or null when `object` is not an object or has no such member.
const nlohmann::ordered_json &jsonMember(const nlohmann::ordered_json &object, std::string_view key);

// JSON integer as is (clamped to 64 bits), a number with a fraction truncated toward zero, a decimal
// text (optional sign, surrounding white space ignored) parsed whole; anything else 0.
qint64 asInt(const nlohmann::ordered_json &value);

// Any JSON number, or a decimal text (optional sign, decimal point and exponent); anything else,
// and anything that is not finite, 0.0.
double asDouble(const nlohmann::ordered_json &value);

// A string trimmed at both ends; a number or a boolean its text form; null, a list or an object the
// empty text.
QString asString(const nlohmann::ordered_json &value);

// Like asString but a string is kept exactly as sent (a bearer token is never trimmed).
QString asUntrimmedString(const nlohmann::ordered_json &value);

// The value itself when it is a list (or an object), else an empty list (or object). The result may
// refer to `value`, so it must outlive the result; temporaries are refused.
const nlohmann::ordered_json &asList(const nlohmann::ordered_json &value);
const nlohmann::ordered_json &asMap(const nlohmann::ordered_json &value);
const nlohmann::ordered_json &asList(nlohmann::ordered_json &&value) = delete;
const nlohmann::ordered_json &asMap(nlohmann::ordered_json &&value) = delete;

// True only for the JSON literal true.
bool isTrueLiteral(const nlohmann::ordered_json &value);

// An ISO 8601 date with optional time of day and optional "Z" or UTC offset. With a zone the result is
// a UTC instant, without one a local time of the machine; a date alone is local midnight. None when the
// text does not read as such a date.
std::optional<QDateTime> parseTimestamp(QStringView text);

// The date rule applied to a JSON member: asString of it, then parseTimestamp.
std::optional<QDateTime> asTimestamp(const nlohmann::ordered_json &value);

// asTimestamp, or the epoch when the member is missing or unreadable.
QDateTime asTimestampOrEpoch(const nlohmann::ordered_json &value);

// Instant 0 of the Unix epoch as a local timestamp: the date of a record that came without one.
QDateTime selvaneEpoch();
