#pragma once

#include "data/selvane_account.h"
#include "data/selvane_finances.h"
#include "data/selvane_orders.h"

#include <QList>
#include <QMetaType>

#include <nlohmann/json.hpp>

// The dashboard's reply: counters, balances, recent orders and establishments.

// The dashboard's counters.
struct SelvaneMetrics
{
    qint64 totalOrders = 0;
    qint64 inProgressOrders = 0;
    qint64 deliveredOrders = 0;
    qint64 cancelledOrders = 0;
    double netRevenue = 0.0;

    static SelvaneMetrics fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneMetrics &, const SelvaneMetrics &) = default;
};

Q_DECLARE_METATYPE(SelvaneMetrics)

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
