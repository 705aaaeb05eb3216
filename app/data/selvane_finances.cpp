/*
 * Converts the money side of a reply into records. SelvaneFinances::fromJson() is the widest
 * entry: it reads the balances through the summary's reader, then builds one record for each item
 * of the two lists through the movement and cash-out readers. The readers keep no state and depend
 * only on the object passed in.
 */
#include "data/selvane_finances.h"

#include "data/selvane_coercions.h"
#include "data/selvane_record_list.h"

SelvaneFinanceSummary SelvaneFinanceSummary::fromJson(const nlohmann::ordered_json &object)
{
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

SelvaneCashout SelvaneCashout::fromJson(const nlohmann::ordered_json &object)
{
    // The two dates differ on purpose: createdAt is a plain QDateTime and needs a fallback, while
    // updatedAt is optional and can stay without a value.
    return {
        .id = asInt(jsonMember(object, "id")),
        .selvaneName = asString(jsonMember(object, "selvane_name")),
        .amount = asDouble(jsonMember(object, "amount")),
        .method = asString(jsonMember(object, "method")),
        .phone = asString(jsonMember(object, "phone")),
        .status = asString(jsonMember(object, "status")),
        .createdAt = asTimestampOrEpoch(jsonMember(object, "created_at")),
        .authorName = asString(jsonMember(object, "author_name")),
        .authorPhone = asString(jsonMember(object, "author_phone")),
        .updatedAt = asTimestamp(jsonMember(object, "updated_at")),
    };
}

SelvaneMovement SelvaneMovement::fromJson(const nlohmann::ordered_json &object)
{
    // Designated initializers must follow the order in which the struct declares its fields, so a
    // new field goes at the same place in both.
    return {
        .id = asInt(jsonMember(object, "id")),
        .selvaneName = asString(jsonMember(object, "selvane_name")),
        .label = asString(jsonMember(object, "label")),
        .amount = asDouble(jsonMember(object, "amount")),
        .status = asString(jsonMember(object, "status")),
        .createdAt = asTimestampOrEpoch(jsonMember(object, "created_at")),
        .authorName = asString(jsonMember(object, "author_name")),
        .authorPhone = asString(jsonMember(object, "author_phone")),
        .availableDelta = asDouble(jsonMember(object, "available_delta")),
        .reservedDelta = asDouble(jsonMember(object, "reserved_delta")),
    };
}

SelvaneFinances SelvaneFinances::fromJson(const nlohmann::ordered_json &object)
{
    // A base class cannot be named by a designated initializer, so the values go by position: base
    // first, then movements, then cash-outs. The same object is passed to the summary's reader
    // because the balances sit beside the lists, not in a nested member.
    return {
        SelvaneFinanceSummary::fromJson(object),
        recordsFromList<SelvaneMovement>(jsonMember(object, "movements")),
        recordsFromList<SelvaneCashout>(jsonMember(object, "cashouts")),
    };
}
