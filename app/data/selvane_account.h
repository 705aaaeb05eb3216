#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <optional>

// The account side of the backend's replies: the session, its token, the profile and the establishments.

// Whether a text may go out as a bearer token: not empty, and only visible ASCII characters. Control
// characters (CR and LF above all, which would start a header line of their own), spaces, DEL and
// anything beyond ASCII are refused, so a token from a reply or from the remembered session can never
// change the headers of a request or of the WebSocket upgrade.
bool isUsableBearerToken(QStringView token);

// The signed-in account.
struct SelvaneProfile
{
    qint64 id = 0;
    QString name;
    QString phone; // the sign-in identifier
    QString email;
    QString zone;
    QString avatarUrl; // empty when the account has no picture

    // How the account is named on screen: its name, or its phone number when it has none.
    QString displayName() const { return name.isEmpty() ? phone : name; }

    static SelvaneProfile fromJson(const nlohmann::ordered_json &object);

    // Every member that fromJson reads, in a fixed order, so a written profile reads back the same.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const SelvaneProfile &, const SelvaneProfile &) = default;
};

Q_DECLARE_METATYPE(SelvaneProfile)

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

// An establishment attached to the account.
struct SelvaneEstablishment
{
    QString name;
    QString kind;          // kind of business
    QString cuisine;       // may be empty
    QString address;       // may be empty
    bool isActive = false; // open for orders, or paused
    QString role;          // the account's role here; "owner" for its owner
    qint64 orderCount = 0;

    static SelvaneEstablishment fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneEstablishment &, const SelvaneEstablishment &) = default;
};

Q_DECLARE_METATYPE(SelvaneEstablishment)
