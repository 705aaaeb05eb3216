#pragma once

#include "data/selvane_finances.h"
#include "pages/finances/finance_list_panel.h"

// "Retraits": the cash-out requests, 6 to a page.
class FinanceCashoutsPanel : public FinanceListPanel
{
    Q_OBJECT

public:
    static constexpr int kPerPage = 6;

    explicit FinanceCashoutsPanel(const QList<SelvaneCashout> &cashouts, QWidget *parent = nullptr);

    const QList<SelvaneCashout> &cashouts() const { return m_cashouts; }
    // A new list for the same panel: the current page stays, brought within the new list's pages.
    void setCashouts(const QList<SelvaneCashout> &cashouts);

protected:
    FinanceRow *createRow(qsizetype index, QWidget *parent) const override;

private:
    QList<SelvaneCashout> m_cashouts;
};
