/*
 * Turns a signed-in session into the JSON object that is remembered between starts, and back.
 * Writing checks nothing; reading checks the token and the profile's shape before it builds
 * anything, so a session read back holds a token that passed isUsableBearerToken().
 */
#include "data/selvane_session.h"

#include "data/selvane_bearer_token.h"
#include "data/selvane_coercions.h"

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
    QString storedToken = asUntrimmedString(jsonMember(value, "token"));
    const ordered_json &storedProfile = jsonMember(value, "profile");
    if (!isUsableBearerToken(storedToken) || !storedProfile.is_object())
        return std::nullopt;
    return SelvaneSession{std::move(storedToken), SelvaneProfile::fromJson(storedProfile)};
}
