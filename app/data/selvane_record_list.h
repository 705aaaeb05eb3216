#pragma once

#include "data/selvane_coercions.h"

#include <QList>

#include <nlohmann/json.hpp>

// The records of a JSON list, in order. An item that is not an object is kept as a record of defaults;
// a value that is not a list gives no records.
template <typename Record> QList<Record> recordsFromList(const nlohmann::ordered_json &value)
{
    const nlohmann::ordered_json &items = asList(value);
    QList<Record> records;
    records.reserve(qsizetype(items.size()));
    for (const auto &item : items)
        records.append(Record::fromJson(asMap(item)));
    return records;
}
