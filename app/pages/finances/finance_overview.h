#pragma once

#include "widgets/panel.h"

#include <QList>

struct SelvaneFinances;
class FinanceOverviewItem;

// "Vue d’ensemble": this month's revenue, the sales to date and the cash-outs paid, three to a line
// from 900 wide inside the panel, two from 540, else one.
class FinanceOverview : public Panel
{
    Q_OBJECT

public:
    static constexpr int kThreeItemsFrom = 900;
    static constexpr int kTwoItemsFrom = 540;
    static constexpr int kGap = 12;

    explicit FinanceOverview(const SelvaneFinances &finances, QWidget *parent = nullptr);

    QList<FinanceOverviewItem *> items() const { return m_items; }

private:
    QList<FinanceOverviewItem *> m_items;
};
