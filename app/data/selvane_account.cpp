/*
 * Converts the account types from the backend's JSON and, for the session and its profile, to and
 * from the remembered form. Profile and establishment members are read one by one through the
 * coercion helpers, without rejecting the object as a whole. A remembered session is stricter:
 * fromStoredJson() returns none unless the token passes isUsableBearerToken() and the profile is
 * an object.
 */
#include "data/selvane_account.h"

#include "data/selvane_coercions.h"

#include <algorithm>

bool isUsableBearerToken(QStringView token)
{
    // all_of is true for an empty range, hence the separate test. The accepted range is 0x21 to
    // 0x7E: "abc" passes, "abc" followed by a line feed (0x0A) does not.
    return !token.isEmpty() &&
           std::all_of(token.begin(), token.end(), [](QChar c) { return c > u' ' && c < u'\x7f'; });
}

using nlohmann::ordered_json;

SelvaneProfile SelvaneProfile::fromJson(const ordered_json &object)
{
    return {
        .id = asInt(jsonMember(object, "id")),
        .name = asString(jsonMember(object, "name")),
        .phone = asString(jsonMember(object, "phone")),
        .email = asString(jsonMember(object, "email")),
        .zone = asString(jsonMember(object, "zone")),
        .avatarUrl = asString(jsonMember(object, "avatar_url")),
    };
}

ordered_json SelvaneProfile::toJson() const
{
    // The keys must stay those that fromJson() reads, or a remembered profile loses the member at
    // the next start.
    ordered_json object = ordered_json::object();
    object["id"] = id;
    object["name"] = name.toStdString();
    object["phone"] = phone.toStdString();
    object["email"] = email.toStdString();
    object["zone"] = zone.toStdString();
    object["avatar_url"] = avatarUrl.toStdString();
    return object;
}

using nlohmann::ordered_json;

ordered_json SelvaneSession::toStoredJson() const
{
    ordered_json object = ordered_json::object();
    object["token"] = token.toStdString();
    object["profile"] = profile.toJson();
    return object;
}

std::optional<SelvaneSession> SelvaneSession::fromStoredJson(const ordered_json &value)
{
    if (!value.is_object())
        return std::nullopt;
    // Kept untrimmed, so a token with a space around it is refused below rather than silently
    // altered.
    QString storedToken = asUntrimmedString(jsonMember(value, "token"));
    const ordered_json &storedProfile = jsonMember(value, "profile");
    if (!isUsableBearerToken(storedToken) || !storedProfile.is_object())
        return std::nullopt;
    return SelvaneSession{std::move(storedToken), SelvaneProfile::fromJson(storedProfile)};
}

namespace {

// The literal true or a JSON number equal to 1; the text "1" does not count.
bool isActiveFlag(const nlohmann::ordered_json &value)
{
    // Both 1 and 1.0 count as active; 0, 2, null and false do not.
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
