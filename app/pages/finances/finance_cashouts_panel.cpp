/*
 * Supplies the cash-outs to the paged list of the base class. The base is told only how many there
 * are and gets its rows one by one, by index, from createRow.
 */
#include "pages/finances/finance_cashouts_panel.h"

#include "pages/finances/cashout_row.h"

using namespace Qt::StringLiterals;

FinanceCashoutsPanel::FinanceCashoutsPanel(const QList<SelvaneCashout> &cashouts, QWidget *parent)
    : FinanceListPanel({u"payments"_s, u"Retraits"_s, u"Versements Wave et Orange Money."_s,
                        u"Aucun retrait"_s, u"Vos demandes de retrait apparaîtront ici."_s},
                       kPerPage, parent)
{
    setCashouts(cashouts);
}

void FinanceCashoutsPanel::setCashouts(const QList<SelvaneCashout> &cashouts)
{
    // Stored before showList, because createRow reads m_cashouts and its indexes must match the
    // new count.
    m_cashouts = cashouts;
    showList(m_cashouts.size());
}

FinanceRow *FinanceCashoutsPanel::createRow(qsizetype index, QWidget *parent) const
{
    return new CashoutRow(m_cashouts.at(index), parent);
}
