/*
 * Reads the balances and the permission to see them from the members of one flat JSON object.
 */
#include "data/selvane_finance_summary.h"

#include "data/selvane_coercions.h"

SelvaneFinanceSummary SelvaneFinanceSummary::fromJson(const nlohmann::ordered_json &object)
{
    // The permission goes through isTrueLiteral() alone, without the numeric 1 that an
    // establishment's is_active also accepts.
    return {
        .availableBalance = asDouble(jsonMember(object, "available_balance")),
        .pendingBalance = asDouble(jsonMember(object, "pending_balance")),
        .reservedBalance = asDouble(jsonMember(object, "reserved_balance")),
        .totalSales = asDouble(jsonMember(object, "total_sales")),
        .totalCashouts = asDouble(jsonMember(object, "total_cashouts")),
        .monthRevenue = asDouble(jsonMember(object, "month_revenue")),
        .canViewFinances = isTrueLiteral(jsonMember(object, "can_view_finances")),
    };
}
