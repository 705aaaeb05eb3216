#pragma once

#include "pages/orders/open_order.h"

#include <QString>

#include <functional>

struct SelvaneOrderPage;
class OrdersTableScroll;
class QWidget;

// What the order list needs of the shell.
struct OrdersTableActions
{
    OpenOrder openOrder;                       // showOrderDetails, without alert
    std::function<void(qint64)> setOrderPage;  // setOrderPage
    std::function<void(int)> setOrderPageSize; // setOrderPageSize
};

// "1 résultat", else the count in plain digits and " résultats".
QString orderCountTitle(qint64 totalCount);

// The list area for a loaded page of orders: the panel titled with the count, the pagination control
// when there is anything to page through, in its scroll area.
OrdersTableScroll *buildOrdersTable(const SelvaneOrderPage &page, int orderPageSize,
                                    const OrdersTableActions &actions, QWidget *parent = nullptr);
