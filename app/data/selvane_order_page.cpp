#include "data/selvane_order_page.h"

#include "data/selvane_record_list.h"

namespace {

constexpr qint64 kDefaultPageSize = 20;

// The member as a whole number when it reads as one of at least 1.
std::optional<qint64> positive(const nlohmann::ordered_json &object, std::string_view key)
{
    const qint64 value = asInt(jsonMember(object, key));
    return value >= 1 ? std::optional(value) : std::nullopt;
}

} // namespace

SelvaneOrderPage SelvaneOrderPage::fromJson(const nlohmann::ordered_json &object)
{
    QList<SelvaneOrder> orders = SelvaneOrder::listFromJson(jsonMember(object, "orders"));
    const bool hasMore = isTrueLiteral(jsonMember(object, "has_more"));
    const qint64 pageSize = positive(object, "page_size").value_or(kDefaultPageSize);
    const qint64 totalCount = positive(object, "total_count").value_or(orders.size() + (hasMore ? 1 : 0));
    const qint64 page = positive(object, "page").value_or(1);
    // Divided without the usual "+ pageSize - 1", which overflows for a count near the 64-bit limit.
    const qint64 totalPages = positive(object, "total_pages")
                                  .value_or(totalCount / pageSize + (totalCount % pageSize != 0 ? 1 : 0));
    return {std::move(orders), totalCount, page, totalPages};
}
