#pragma once

#include "pages/finances/finance_details_dialog.h"

struct SelvaneCashout;

// A cash-out request in the finance detail layout: its channel, reference and date, the amount, the
// establishment, who asked for it, the number paid to when it is another one, and its last update.
class CashoutDetailsDialog : public FinanceDetailsDialog
{
    Q_OBJECT

public:
    explicit CashoutDetailsDialog(const SelvaneCashout &cashout, QWidget *parent = nullptr);

    static FinanceDetails detailsOf(const SelvaneCashout &cashout);
};
