#pragma once

#include "data/selvane_finances.h"
#include "pages/finances/finance_list_panel.h"

// "Derniers mouvements": the wallet movements, 8 to a page.
class FinanceMovementsPanel : public FinanceListPanel
{
    Q_OBJECT

public:
    static constexpr int kPerPage = 8;

    explicit FinanceMovementsPanel(const QList<SelvaneMovement> &movements, QWidget *parent = nullptr);

    const QList<SelvaneMovement> &movements() const { return m_movements; }
    // A new list for the same panel: the current page stays, brought within the new list's pages.
    void setMovements(const QList<SelvaneMovement> &movements);

protected:
    FinanceRow *createRow(qsizetype index, QWidget *parent) const override;

private:
    QList<SelvaneMovement> m_movements;
};
