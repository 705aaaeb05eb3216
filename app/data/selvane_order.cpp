/*
 * Reads orders from JSON and derives their stage from two texts: status, which can end an order,
 * and foodOrderStatus, which tells how far the preparation is. An ending in status outweighs
 * whatever foodOrderStatus still says. Lists pass through listFromJson(), which keeps only orders
 * with a usable id.
 */
#include "data/selvane_order.h"

#include "data/selvane_logging.h"
#include "data/selvane_record_list.h"

using namespace Qt::StringLiterals;

bool SelvaneOrder::isDelivered() const
{
    return status == u"delivered";
}

bool SelvaneOrder::isCancelled() const
{
    // Three different endings count as cancelled; the comparison is case-sensitive.
    return status == u"cancelled" || status == u"failed" || status == u"refunded";
}

bool SelvaneOrder::isPendingValidation() const
{
    return foodOrderStatus == u"pending_validation" && !isDelivered() && !isCancelled();
}

bool SelvaneOrder::isInProgress() const
{
    // The last two tests matter for "preparing": an order with that foodOrderStatus but status
    // "delivered" is no longer in progress.
    return (isPendingValidation() || foodOrderStatus == u"preparing") && !isDelivered() && !isCancelled();
}

QString SelvaneOrder::code() const
{
    // An id of 42 gives "QN-42".
    return u"QN-"_s + QString::number(id);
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

QList<SelvaneOrder> SelvaneOrder::listFromJson(const nlohmann::ordered_json &value,
                                               std::optional<qsizetype> limit)
{
    QList<SelvaneOrder> orders = recordsFromList<SelvaneOrder>(value, limit);
    // The limit was applied before this removal: if 3 of the 100 orders read have an id below 1,
    // 97 remain and no later ones take their place.
    const qsizetype dropped = orders.removeIf([](const SelvaneOrder &order) { return order.id < 1; });
    if (dropped > 0)
        qCWarning(lcSession).noquote() << u"Commandes sans identifiant lisible écartées: %1"_s.arg(dropped);
    return orders;
}
