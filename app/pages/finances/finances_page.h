#pragma once

#include <QList>
#include <QWidget>

struct SelvaneFinances;
class FinanceCashoutsPanel;
class FinanceMovementsPanel;
class FinanceOverview;
class MoneyCard;

// The finances page as the shell shows it: only the permission state when the account may not see the
// finances, otherwise the FinancesPage in a page scroll.
QWidget *buildFinances(const SelvaneFinances &finances, QWidget *parent = nullptr);

// The content of the finances page: the header, the three balance cards (three to a line from 1050
// wide, two from 620, else one), the overview, and the movements and cash-outs lists (side by side,
// 3 : 2, from 1050 wide, else one above the other). Each list keeps its page while the page lives.
class FinancesPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kThreeCardsFrom = 1050;
    static constexpr int kTwoCardsFrom = 620;
    static constexpr int kCardGap = 16;
    static constexpr int kListsSideBySideFrom = 1050;
    static constexpr int kListsGap = 16;

    explicit FinancesPage(const SelvaneFinances &finances, QWidget *parent = nullptr);

    QList<MoneyCard *> balanceCards() const { return m_cards; }
    FinanceOverview *overview() const { return m_overview; }
    FinanceMovementsPanel *movementsPanel() const { return m_movements; }
    FinanceCashoutsPanel *cashoutsPanel() const { return m_cashouts; }

private:
    QList<MoneyCard *> m_cards;
    FinanceOverview *m_overview;
    FinanceMovementsPanel *m_movements;
    FinanceCashoutsPanel *m_cashouts;
};
