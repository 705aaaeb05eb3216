#pragma once

#include "data/selvane_order.h"
#include "pages/orders/open_order.h"

#include "widgets/panel.h"

#include <QList>

#include <functional>

class AdaptiveOrderList;
class SmartPagination;

// A panel of orders: a title (with "Tout voir" when a view-all callback is given), the orders as a table
// from 820 wide and as tiles below, or "Aucune commande" when there are none, then the pagination
// control when one is given (the panel takes it over).
class OrdersPanel : public Panel
{
    Q_OBJECT

public:
    static constexpr int kTableFrom = 820;

    OrdersPanel(const QList<SelvaneOrder> &orders, const QString &title, OpenOrder onOpen,
                std::function<void()> onViewAll = {}, SmartPagination *pagination = nullptr,
                QWidget *parent = nullptr);

    // The orders shown, or null when the list is empty.
    AdaptiveOrderList *orderList() const { return m_orderList; }

private:
    AdaptiveOrderList *m_orderList = nullptr;
};
