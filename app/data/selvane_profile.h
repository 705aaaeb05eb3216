#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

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
