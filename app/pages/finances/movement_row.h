#pragma once

#include "data/selvane_finances.h"
#include "pages/finances/finance_row.h"

// A wallet movement in the movements list, accessible as "Ouvrir le détail de <label>". A credit (0 or
// more) shows a green down-left arrow and "+"; a debit an orange up-right arrow.
class MovementRow : public FinanceRow
{
    Q_OBJECT

public:
    explicit MovementRow(const SelvaneMovement &movement, QWidget *parent = nullptr);

    const SelvaneMovement &movement() const { return m_movement; }
    static FinanceRowFace faceOf(const SelvaneMovement &movement);

    QCoro::Task<> openDetails() override;

private:
    SelvaneMovement m_movement;
};
