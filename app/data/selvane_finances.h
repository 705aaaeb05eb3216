#pragma once

#include "data/selvane_cashout.h"
#include "data/selvane_finance_summary.h"
#include "data/selvane_movement.h"

#include <QList>
#include <QMetaType>

#include <nlohmann/json.hpp>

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
