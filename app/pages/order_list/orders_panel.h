#pragma once

#include "data/selvane_orders.h"

#include "widgets/panel.h"

#include <QList>

class AdaptiveOrderList;
class SmartPagination;

// A panel of orders: a title (with "Tout voir" when it is offered), the orders as a table from 820 wide
// and as tiles below, or "Aucune commande" when there are none, then the pagination control when one is
// given (the panel takes it over).
class OrdersPanel : public Panel
{
    Q_OBJECT

public:
    static constexpr int kTableFrom = 820;

    enum class ViewAll { Hidden, Offered };

    OrdersPanel(const QList<SelvaneOrder> &orders, const QString &title, ViewAll viewAll = ViewAll::Hidden,
                SmartPagination *pagination = nullptr, QWidget *parent = nullptr);

    // The orders shown, or null when the list is empty.
    AdaptiveOrderList *orderList() const { return m_orderList; }

Q_SIGNALS:
    void orderActivated(const SelvaneOrder &order);
    void viewAllRequested();

private:
    QWidget *headerRow(const QString &title, ViewAll viewAll, QWidget *parent);

    AdaptiveOrderList *m_orderList = nullptr;
};
