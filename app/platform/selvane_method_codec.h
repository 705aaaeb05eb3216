#pragma once

class QVariant;

// The kinds of value that may cross a method channel: null, booleans, 32- and 64-bit integers, doubles,
// strings, byte arrays, lists and maps with string keys of such values. Anything else (a pointer, a
// date, a geometry) has no encoding on the other side and is refused, so both ends stay honest even
// though they share one process.
bool isMethodCodecValue(const QVariant &value);
