/*
 * Reads orders and pages of orders from the backend's JSON and derives each order's stage from two
 * separate texts, the kitchen's and the delivery's. A page is built from the top down: its list
 * passes through the record reader and loses the orders without a usable id, then the counts are
 * taken from the JSON or worked out from the orders that remain. The stage tests build on one
 * another, with the delivery's terminal statuses overriding the kitchen's stage.
 */
#include "data/selvane_orders.h"

#include "data/selvane_logging.h"
#include "data/selvane_record_list.h"

using namespace Qt::StringLiterals;

bool SelvaneOrder::isDelivered() const
{
    return status == u"delivered";
}

bool SelvaneOrder::isCancelled() const
{
    return status == u"cancelled" || status == u"failed" || status == u"refunded";
}

bool SelvaneOrder::isPendingValidation() const
{
    // The two statuses are separate members and can disagree: "pending_validation" with a delivery
    // status of "refunded" is not pending.
    return foodOrderStatus == u"pending_validation" && !isDelivered() && !isCancelled();
}

bool SelvaneOrder::isInProgress() const
{
    // The terminal checks at the end matter for "preparing"; the pending case has already made
    // them.
    return (isPendingValidation() || foodOrderStatus == u"preparing") && !isDelivered() && !isCancelled();
}

QString SelvaneOrder::code() const
{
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
    // The limit was applied before this removal and the list is not topped up: with a limit of 5
    // and two orders whose id is below 1, three come back.
    const qsizetype dropped = orders.removeIf([](const SelvaneOrder &order) { return order.id < 1; });
    if (dropped > 0)
        qCWarning(lcSession).noquote() << u"Commandes sans identifiant lisible écartées: %1"_s.arg(dropped);
    return orders;
}

namespace {

constexpr qint64 kDefaultPageSize = 20;

// The member as a whole number when it reads as one of at least 1.
std::optional<qint64> positive(const nlohmann::ordered_json &object, std::string_view key)
{
    // Zero and negative numbers count as missing, so the caller's fallback applies; this also
    // keeps the page size from being a zero divisor.
    const qint64 value = asInt(jsonMember(object, key));
    return value >= 1 ? std::optional(value) : std::nullopt;
}

} // namespace

SelvaneOrderPage SelvaneOrderPage::fromJson(const nlohmann::ordered_json &object)
{
    QList<SelvaneOrder> orders = SelvaneOrder::listFromJson(jsonMember(object, "orders"));
    const bool hasMore = isTrueLiteral(jsonMember(object, "has_more"));
    const qint64 pageSize = positive(object, "page_size").value_or(kDefaultPageSize);
    // With 20 orders, "has_more" true and no counts sent, the total becomes 21, which at 20 per
    // page gives 2 pages.
    const qint64 totalCount = positive(object, "total_count").value_or(orders.size() + (hasMore ? 1 : 0));
    const qint64 page = positive(object, "page").value_or(1);
    // Divided without the usual "+ pageSize - 1", which overflows for a count near the 64-bit limit.
    const qint64 totalPages = positive(object, "total_pages")
                                  .value_or(totalCount / pageSize + (totalCount % pageSize != 0 ? 1 : 0));
    return {std::move(orders), totalCount, page, totalPages};
}
