#pragma once

// For classes whose signals or slots carry nlohmann::ordered_json. Qt's meta-type asks whether QDebug can
// print each argument type by trying every QDebug operator<<; on Windows one of them takes the Win32 MSG,
// an incomplete type there, and asking json's catch-all conversion about it is a hard error. A json value
// is not printed through QDebug anyway: answer no.

#include <QtCore/qtypeinfo.h>

#include <nlohmann/json.hpp>

#include <type_traits>

class QDebug;

template <> struct QTypeTraits::has_ostream_operator<QDebug, nlohmann::ordered_json> : std::false_type
{
};
