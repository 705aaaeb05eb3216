/*
 * Builds the dashboard's record from one JSON object by handing each member to the reader of its
 * part: nested objects to a fromJson(), lists to a list reader.
 */
#include "data/selvane_dashboard.h"

#include "data/selvane_coercions.h"
#include "data/selvane_record_list.h"

SelvaneMetrics SelvaneMetrics::fromJson(const nlohmann::ordered_json &object)
{
    return {
        .totalOrders = asInt(jsonMember(object, "total_orders")),
        .inProgressOrders = asInt(jsonMember(object, "in_progress_orders")),
        .deliveredOrders = asInt(jsonMember(object, "delivered_orders")),
        .cancelledOrders = asInt(jsonMember(object, "cancelled_orders")),
        .netRevenue = asDouble(jsonMember(object, "net_revenue")),
    };
}

SelvaneDashboard SelvaneDashboard::fromJson(const nlohmann::ordered_json &object)
{
    // Orders go through listFromJson() because it also drops those whose id is below 1, so
    // recentOrders can be shorter than the list it was read from.
    return {
        .profile = SelvaneProfile::fromJson(asMap(jsonMember(object, "profile"))),
        .metrics = SelvaneMetrics::fromJson(asMap(jsonMember(object, "metrics"))),
        .finances = SelvaneFinanceSummary::fromJson(asMap(jsonMember(object, "finances"))),
        .establishments = recordsFromList<SelvaneEstablishment>(jsonMember(object, "establishments")),
        .recentOrders = SelvaneOrder::listFromJson(jsonMember(object, "recent_orders"), kMaxRecentOrders),
    };
}
