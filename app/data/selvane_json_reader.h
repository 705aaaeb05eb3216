#pragma once

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <optional>

// Reads a JSON text (UTF-8, strictly checked) into an ordered_json: the same value that
// ordered_json::parse gives, about three times faster on large replies because every object and list
// is built at its final size. None when the text is not JSON, holds invalid UTF-8, has anything but
// white space after the value, holds a raw NUL byte anywhere, nests lists and objects deeper than
// kMaxJsonDepth, holds more than kMaxJsonValues values, or holds a number too large for a double. Never
// throws on bad input.
// A member named twice keeps its first place and its last value, as ordered_json::parse does.
//
// The depth limit is what makes a value safe to use: copying, comparing and writing a JSON value
// recurse once per level, so a few ten thousand levels from the network would overflow the stack. The
// value budget bounds the memory a reply can cost: a value takes about ten times the bytes of its text
// ("0,"), so a few megabytes of tiny values would otherwise grow to hundreds.
std::optional<nlohmann::ordered_json> readJson(QByteArrayView text);

// Lists and objects nested this deep are read; one level more and the text is refused.
inline constexpr std::size_t kMaxJsonDepth = 256;
// This many values (lists, objects, texts, numbers, booleans and nulls alike) are read; one more and the
// text is refused. The largest page of a hundred orders holds about two thousand.
inline constexpr std::size_t kMaxJsonValues = 200000;
