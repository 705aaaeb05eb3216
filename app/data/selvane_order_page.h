#pragma once

#include "data/selvane_order.h"

#include <QList>
#include <QMetaType>

#include <nlohmann/json.hpp>

// One page of the orders list.
struct SelvaneOrderPage
{
    QList<SelvaneOrder> orders;
    qint64 totalCount = 0; // orders matching the request over all pages
    qint64 page = 1;       // from 1
    qint64 totalPages = 0; // 0 when nothing matches

    // The numbers fall back on "page_size" and "has_more" when the backend leaves them out.
    static SelvaneOrderPage fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneOrderPage &, const SelvaneOrderPage &) = default;
};

Q_DECLARE_METATYPE(SelvaneOrderPage)
