#pragma once

#include "data/selvane_finances.h"
#include "pages/finances/finance_row.h"

// A cash-out in the cash-outs list, accessible as "Ouvrir le détail du retrait <id>": "Retrait" and
// the channel, the amount without a sign.
class CashoutRow : public FinanceRow
{
    Q_OBJECT

public:
    explicit CashoutRow(const SelvaneCashout &cashout, QWidget *parent = nullptr);

    const SelvaneCashout &cashout() const { return m_cashout; }
    static FinanceRowFace faceOf(const SelvaneCashout &cashout);

    QCoro::Task<> openDetails() override;

private:
    SelvaneCashout m_cashout;
};
