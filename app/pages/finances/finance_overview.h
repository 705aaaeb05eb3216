#pragma once

#include "widgets/panel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// One indicator of the finance overview: a quiet outlined box with the icon on its colour at 10 %, the
// label above the value.
class FinanceOverviewItem : public QWidget
{
    Q_OBJECT

public:
    FinanceOverviewItem(const QString &label, const QString &value, const QString &icon, const QColor &color,
                        QWidget *parent = nullptr);

    QString value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_value;
};

struct SelvaneFinances;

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
