/*
 * Turns one JSON object into an establishment, with a wider reading of the active flag than a
 * plain true.
 */
#include "data/selvane_establishment.h"

#include "data/selvane_coercions.h"

namespace {

// The literal true or a JSON number equal to 1; the text "1" does not count.
bool isActiveFlag(const nlohmann::ordered_json &value)
{
    // The type test must come first, since get<double>() throws on a text or null. Both 1 and 1.0
    // pass, 2 does not.
    return isTrueLiteral(value) || (value.is_number() && value.get<double>() == 1.0);
}

} // namespace

SelvaneEstablishment SelvaneEstablishment::fromJson(const nlohmann::ordered_json &object)
{
    return {
        .name = asString(jsonMember(object, "name")),
        .kind = asString(jsonMember(object, "kind")),
        .cuisine = asString(jsonMember(object, "cuisine")),
        .address = asString(jsonMember(object, "address")),
        .isActive = isActiveFlag(jsonMember(object, "is_active")),
        .role = asString(jsonMember(object, "role")),
        .orderCount = asInt(jsonMember(object, "order_count")),
    };
}
