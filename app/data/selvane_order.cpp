#include "data/selvane_order.h"

namespace {

bool isTerminal(const QString &status)
{
    return status == u"delivered" || status == u"cancelled" || status == u"failed" || status == u"refunded";
}

} // namespace

bool SelvaneOrder::isPendingValidation() const
{
    return foodOrderStatus == u"pending_validation" && !isTerminal(status);
}

bool SelvaneOrder::isInProgress() const
{
    return (isPendingValidation() || foodOrderStatus == u"preparing") && !isTerminal(status);
}

SelvaneOrder SelvaneOrder::fromJson(const nlohmann::ordered_json &object)
{
    return {
        .id = asInt(jsonMember(object, "id")),
        .foodSelvaneId = asInt(jsonMember(object, "food_selvane_id")),
        .selvaneName = asString(jsonMember(object, "selvane_name")),
        .foodOrderStatus = asString(jsonMember(object, "food_order_status")),
        .status = asString(jsonMember(object, "status")),
        .paymentStatus = asString(jsonMember(object, "payment_status")),
        .paymentMethod = asString(jsonMember(object, "payment_method")),
        .foodOrderAmount = asDouble(jsonMember(object, "food_order_amount")),
        .netAmount = asDouble(jsonMember(object, "net_amount")),
        .customerName = asString(jsonMember(object, "customer_name")),
        .customerPhone = asString(jsonMember(object, "customer_phone")),
        .createdAt = asTimestampOrEpoch(jsonMember(object, "created_at")),
    };
}
