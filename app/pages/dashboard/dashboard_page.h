#pragma once

#include "data/selvane_orders.h"
#include "pages/dashboard/day_orders_chart.h"

#include <QString>
#include <QWidget>

struct SelvaneDashboard;
class FinanceSummary;
class OrdersPanel;

// The first page of the portal: greeting, four counters, the day's orders hour by hour, the recent orders
// and the finance summary, inside its own page scroll. "Tout voir" asks for the orders page (1), "Voir les opérations" for the
// finances page (2); a recent order asks to be opened.
class DashboardPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFourColumnsFrom = 1150;
    static constexpr int kTwoColumnsFrom = 650;
    static constexpr int kSideBySideFrom = 1180;
    static constexpr int kFinanceWidth = 350;
    // The panel shows the first of the recent orders; "Tout voir" leads to the others.
    static constexpr int kRecentOrdersShown = 10;

    // `now` tells the day's chart the time (the machine's clock when empty).
    explicit DashboardPage(const SelvaneDashboard &dashboard, QWidget *parent = nullptr,
                           DayOrdersChart::Clock now = {});

    // "Bonjour, " and the first word of the name, or "Bonjour" when the name is blank.
    static QString greeting(const QString &profileName);

    // The newest orders the portal looked up (`pageSizeAsked` of them asked for), for the day's chart.
    void setNewestOrders(const SelvaneOrderPage &newest, int pageSizeAsked);

    DayOrdersChart *dayOrders() const { return m_dayOrders; }
    OrdersPanel *recentOrders() const { return m_recentOrders; }
    FinanceSummary *financeSummary() const { return m_financeSummary; }

Q_SIGNALS:
    // "Voir tout" under the recent orders, and the finance summary's operations.
    void ordersRequested();
    void financesRequested();
    void orderOpened(const SelvaneOrder &order);

private:
    DayOrdersChart *m_dayOrders;
    OrdersPanel *m_recentOrders;
    FinanceSummary *m_financeSummary;
};
