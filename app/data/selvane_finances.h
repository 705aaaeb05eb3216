#pragma once

#include "data/selvane_coercions.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The money side of the backend's replies: balances, cash-outs and movements.

// Balances of the signed-in account over its establishments, in francs CFA.
struct SelvaneFinanceSummary
{
    double availableBalance = 0.0; // can be cashed out now
    double pendingBalance = 0.0;   // orders not yet credited
    double reservedBalance = 0.0;  // held back for cash-outs under way
    double totalSales = 0.0;
    double totalCashouts = 0.0;
    double monthRevenue = 0.0;
    bool canViewFinances = false; // whether the account may see amounts

    static SelvaneFinanceSummary fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneFinanceSummary &, const SelvaneFinanceSummary &) = default;
};

Q_DECLARE_METATYPE(SelvaneFinanceSummary)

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

// The finances page's data: the summary's balances with the movements and cash-outs, all read from one
// object.
struct SelvaneFinances : SelvaneFinanceSummary
{
    QList<SelvaneMovement> movements;
    QList<SelvaneCashout> cashouts;

    static SelvaneFinances fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const SelvaneFinances &, const SelvaneFinances &) = default;
};

Q_DECLARE_METATYPE(SelvaneFinances)
