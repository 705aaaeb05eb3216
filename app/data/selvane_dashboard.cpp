#include "data/selvane_dashboard.h"

#include "data/selvane_record_list.h"

SelvaneDashboard SelvaneDashboard::fromJson(const nlohmann::ordered_json &object)
{
    return {
        .profile = SelvaneProfile::fromJson(asMap(jsonMember(object, "profile"))),
        .metrics = SelvaneMetrics::fromJson(asMap(jsonMember(object, "metrics"))),
        .finances = SelvaneFinanceSummary::fromJson(asMap(jsonMember(object, "finances"))),
        .establishments = recordsFromList<SelvaneEstablishment>(jsonMember(object, "establishments")),
        .recentOrders = SelvaneOrder::listFromJson(jsonMember(object, "recent_orders"), kMaxRecentOrders),
    };
}
