#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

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
