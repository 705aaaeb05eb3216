#pragma once

#include "data/selvane_establishment.h"
#include "data/selvane_finance_summary.h"
#include "data/selvane_metrics.h"
#include "data/selvane_order.h"
#include "data/selvane_profile.h"

#include <QList>
#include <QMetaType>

#include <nlohmann/json.hpp>

// The dashboard's data. An item of its lists that is not an object becomes a record of defaults.
struct SelvaneDashboard
{
    SelvaneProfile profile;
    SelvaneMetrics metrics;
    SelvaneFinanceSummary finances;
    QList<SelvaneEstablishment> establishments;
    // The newest few orders; a longer list is cut to kMaxRecentOrders as it is read, so that neither the
    // page nor the announcement pays for what a backend sends beyond them.
    QList<SelvaneOrder> recentOrders;

    static constexpr qsizetype kMaxRecentOrders = 100;

    static SelvaneDashboard fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneDashboard &, const SelvaneDashboard &) = default;
};

Q_DECLARE_METATYPE(SelvaneDashboard)
