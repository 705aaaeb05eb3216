#pragma once

#include "data/selvane_orders.h"
#include "pages/dashboard/orders_by_hour.h"
#include "widgets/chart_panel.h"

#include <QDateTime>
#include <QList>
#include <QTimer>

#include <functional>

// "Commandes du jour, heure par heure": today's orders by local hour, those past waiting in navy with the
// waiting ones in orange on top, the current hour marked, and the line that sums the day up. It reads the
// newest orders the portal looks up anyway, with the dashboard's recent orders; until the first look-up
// answers, the recent orders alone. It draws itself again as each hour begins, so the marked hour moves and
// a new day starts empty.
class DayOrdersChart : public ChartPanel
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // `now` tells the time (the machine's clock when empty).
    DayOrdersChart(const QList<SelvaneOrder> &recentOrders, Clock now = {}, QWidget *parent = nullptr);

    // The newest orders looked up; `mayHaveOlder` when older ones may exist beyond them.
    void setNewestOrders(const QList<SelvaneOrder> &orders, bool mayHaveOlder);

    const OrdersByHour &shown() const { return m_shown; }

private:
    void refresh();

    const QList<SelvaneOrder> m_recentOrders;
    const Clock m_now;
    QList<SelvaneOrder> m_orders;
    bool m_mayHaveOlder = true;
    OrdersByHour m_shown;
    QTimer m_nextHour;
};
