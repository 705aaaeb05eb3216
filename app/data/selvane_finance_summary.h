#pragma once

#include <QMetaType>

#include <nlohmann/json.hpp>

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
