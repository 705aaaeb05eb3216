#pragma once

#include "pages/finances/finance_details_dialog.h"

struct SelvaneMovement;

// A wallet movement in the finance detail layout: its label, reference and date, the signed amount,
// the establishment, who caused it and how it changed the balances.
class MovementDetailsDialog : public FinanceDetailsDialog
{
    Q_OBJECT

public:
    explicit MovementDetailsDialog(const SelvaneMovement &movement, QWidget *parent = nullptr);

    static FinanceDetails detailsOf(const SelvaneMovement &movement);
};
