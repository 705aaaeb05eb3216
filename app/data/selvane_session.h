#pragma once

#include "data/selvane_profile.h"

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A signed-in session: the bearer token of every later request and the account it belongs to.
struct SelvaneSession
{
    QString token;
    SelvaneProfile profile;

    // The remembered form: {"token", "profile": {"id", "name", "phone", "email", "zone", "avatar_url"}}.
    nlohmann::ordered_json toStoredJson() const;

    // Reads the remembered form back. None when the value is not an object, its token is missing,
    // empty or holds characters no bearer token may hold, or its "profile" is not an object. The token is
    // taken untrimmed, in text form when it is not a string; missing profile members take their defaults.
    static std::optional<SelvaneSession> fromStoredJson(const nlohmann::ordered_json &value);

    friend bool operator==(const SelvaneSession &, const SelvaneSession &) = default;
};

Q_DECLARE_METATYPE(SelvaneSession)
