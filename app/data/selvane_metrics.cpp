/*
 * Fills the dashboard's counters from one JSON object, member by member.
 */
#include "data/selvane_metrics.h"

#include "data/selvane_coercions.h"

SelvaneMetrics SelvaneMetrics::fromJson(const nlohmann::ordered_json &object)
{
    // Counts are read as integers, while the revenue is read as a double and keeps its fraction.
    return {
        .totalOrders = asInt(jsonMember(object, "total_orders")),
        .inProgressOrders = asInt(jsonMember(object, "in_progress_orders")),
        .deliveredOrders = asInt(jsonMember(object, "delivered_orders")),
        .cancelledOrders = asInt(jsonMember(object, "cancelled_orders")),
        .netRevenue = asDouble(jsonMember(object, "net_revenue")),
    };
}
