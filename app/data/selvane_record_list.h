#pragma once

#include "data/selvane_coercions.h"

#include <QList>

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

// The records of a JSON list, in order, of its first `limit` items when a limit is given. An item that is
// not an object is kept as a record of defaults; a value that is not a list gives no records.
template <typename Record>
QList<Record> recordsFromList(const nlohmann::ordered_json &value,
                              std::optional<qsizetype> limit = std::nullopt)
{
    const nlohmann::ordered_json &items = asList(value);
    const qsizetype count = std::min(qsizetype(items.size()), limit.value_or(qsizetype(items.size())));
    QList<Record> records;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.append(Record::fromJson(asMap(items[std::size_t(i)])));
    return records;
}
