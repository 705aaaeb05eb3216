#pragma once

#include "data/selvane_coercions.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

// One movement of the balances.
struct SelvaneMovement
{
    qint64 id = 0;
    QString selvaneName; // establishment concerned
    QString label;
    double amount = 0.0;
    QString status;
    QDateTime createdAt = selvaneEpoch();
    QString authorName;
    QString authorPhone;
    double availableDelta = 0.0; // change of the available balance
    double reservedDelta = 0.0;  // change of the reserved balance

    static SelvaneMovement fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneMovement &, const SelvaneMovement &) = default;
};

Q_DECLARE_METATYPE(SelvaneMovement)
