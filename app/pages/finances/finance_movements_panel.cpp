/*
 * Keeps a copy of the movements and makes a MovementRow from the entry at a given index.
 * setMovements(), which the constructor also goes through, replaces the list before passing on its
 * size, so createRow() looks indices up in the list that was counted.
 */
#include "pages/finances/finance_movements_panel.h"

#include "pages/finances/movement_row.h"

using namespace Qt::StringLiterals;

FinanceMovementsPanel::FinanceMovementsPanel(const QList<SelvaneMovement> &movements, QWidget *parent)
    : FinanceListPanel({u"receipt_long"_s, u"Derniers mouvements"_s,
                        u"Crédits et débits de vos portefeuilles."_s, u"Aucun mouvement"_s,
                        u"Les prochains crédits et retraits apparaîtront ici."_s},
                       kPerPage, parent)
{
    setMovements(movements);
}

void FinanceMovementsPanel::setMovements(const QList<SelvaneMovement> &movements)
{
    m_movements = movements;
    showList(m_movements.size());
}

FinanceRow *FinanceMovementsPanel::createRow(qsizetype index, QWidget *parent) const
{
    return new MovementRow(m_movements.at(index), parent);
}
