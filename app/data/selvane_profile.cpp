/*
 * Converts the account between its JSON form and the struct; both directions must use the same
 * member names, so a new field has to be added to each.
 */
#include "data/selvane_profile.h"

#include "data/selvane_coercions.h"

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
    // An ordered object keeps its members in the order they are assigned below, so moving a line
    // changes the written text.
    ordered_json object = ordered_json::object();
    object["id"] = id;
    object["name"] = name.toStdString();
    object["phone"] = phone.toStdString();
    object["email"] = email.toStdString();
    object["zone"] = zone.toStdString();
    object["avatar_url"] = avatarUrl.toStdString();
    return object;
}
