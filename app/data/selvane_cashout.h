#pragma once

#include "data/selvane_coercions.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One cash-out request.
struct SelvaneCashout
{
    qint64 id = 0;
    QString selvaneName; // establishment concerned
    double amount = 0.0;
    QString method; // payment channel
    QString phone;  // number paid to
    QString status;
    QDateTime createdAt = selvaneEpoch();
    QString authorName;
    QString authorPhone;
    std::optional<QDateTime> updatedAt; // none when missing or unreadable

    static SelvaneCashout fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneCashout &, const SelvaneCashout &) = default;
};

Q_DECLARE_METATYPE(SelvaneCashout)
