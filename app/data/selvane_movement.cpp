/*
 * Builds one balance movement from a JSON object, reading each field by its snake_case member
 * name.
 */
#include "data/selvane_movement.h"

SelvaneMovement SelvaneMovement::fromJson(const nlohmann::ordered_json &object)
{
    // createdAt is not optional, so it uses the reader with an epoch fallback, matching the epoch
    // the field starts with.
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
