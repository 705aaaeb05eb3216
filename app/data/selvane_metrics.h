/*
 * Holds the dashboard's counters as a plain value that can be compared and carried in a QVariant.
 */
#pragma once

#include <QMetaType>

#include <nlohmann/json.hpp>

// The dashboard's counters.
struct SelvaneMetrics
{
    qint64 totalOrders = 0;
    qint64 inProgressOrders = 0;
    qint64 deliveredOrders = 0;
    qint64 cancelledOrders = 0;
    double netRevenue = 0.0;

    static SelvaneMetrics fromJson(const nlohmann::ordered_json &object);

    // Compares every field, netRevenue exactly and without a tolerance.
    friend bool operator==(const SelvaneMetrics &, const SelvaneMetrics &) = default;
};

Q_DECLARE_METATYPE(SelvaneMetrics)
