#pragma once

#include "data/selvane_finances.h"

#include <QDate>
#include <QList>
#include <QWidget>

class ActionButton;
class ChartPanel;
class FinanceListPanel;
class FinanceOverview;
class MoneyCard;

// The finances page as the shell shows it: only the permission state when the account may not see the
// finances, otherwise the FinancesPage in a page scroll.
QWidget *buildFinances(const SelvaneFinances &finances, QWidget *parent = nullptr);

// The content of the finances page: the header, the three balance cards (three to a line from 1050
// wide, two from 620, else one), the overview, the revenue of the last 30 days ending `today` day by
// day, and the movements and cash-outs lists (side by side,
// 3 : 2, from 1050 wide, else one above the other). Each list keeps its page while the page lives.
// "Exporter (CSV)" asks for the movements and cash-outs to be written to a file (exportRequested).
class FinancesPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kThreeCardsFrom = 1050;
    static constexpr int kTwoCardsFrom = 620;
    static constexpr int kCardGap = 16;
    static constexpr int kListsSideBySideFrom = 1050;
    static constexpr int kListsGap = 16;

    explicit FinancesPage(const SelvaneFinances &finances, QWidget *parent = nullptr,
                          const QDate &today = QDate::currentDate());

    QList<MoneyCard *> balanceCards() const { return m_cards; }
    FinanceOverview *overview() const { return m_overview; }
    ChartPanel *revenueChart() const { return m_revenueChart; }
    FinanceListPanel *movementsPanel() const { return m_movements; }
    FinanceListPanel *cashoutsPanel() const { return m_cashouts; }
    ActionButton *exportButton() const { return m_exportButton; }

Q_SIGNALS:
    // "Exporter (CSV)", with the record the page shows.
    void exportRequested(const SelvaneFinances &finances);

private:
    SelvaneFinances m_finances;
    ActionButton *m_exportButton;
    QList<MoneyCard *> m_cards;
    FinanceOverview *m_overview;
    ChartPanel *m_revenueChart;
    FinanceListPanel *m_movements;
    FinanceListPanel *m_cashouts;
};
