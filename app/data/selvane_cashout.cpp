/*
 * Maps one backend JSON object to a cash-out record, member by member, through the lenient
 * readers.
 */
#include "data/selvane_cashout.h"

SelvaneCashout SelvaneCashout::fromJson(const nlohmann::ordered_json &object)
{
    // Even a non-object builds a record: jsonMember gives null for each key, hence id 0, empty
    // texts, createdAt at the epoch and no updatedAt.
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
