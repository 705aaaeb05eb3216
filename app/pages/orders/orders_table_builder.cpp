/*
 * Assembles the scrollable orders page content from one page of results: a panel titled with the
 * total count, and a pagination control wired to the caller's actions.
 */
#include "pages/orders/orders_table_builder.h"

#include "data/selvane_order_page.h"
#include "pages/orders/orders_panel.h"
#include "pages/orders/orders_table_scroll.h"
#include "pages/pagination/smart_pagination.h"

using namespace Qt::StringLiterals;

QString orderCountTitle(qint64 totalCount)
{
    return totalCount == 1 ? u"1 résultat"_s : QString::number(totalCount) + u" résultats"_s;
}

OrdersTableScroll *buildOrdersTable(const SelvaneOrderPage &page, int orderPageSize,
                                    const OrdersTableActions &actions, QWidget *parent)
{
    SmartPagination *pagination = nullptr;
    // With no results there is no control, and the panel is given null.
    if (page.totalCount != 0) {
        pagination = new SmartPagination(page.page, page.totalPages, orderPageSize, page.totalCount);
        QObject::connect(pagination, &SmartPagination::pageChanged, pagination, actions.setOrderPage);
        QObject::connect(pagination, &SmartPagination::pageSizeChanged, pagination, actions.setOrderPageSize);
    }
    // The lambda captures locals by reference, so it must run before this function returns. It may
    // run only once, because the panel takes over the parentless pagination control.
    return new OrdersTableScroll(
        [&](QWidget *panelParent) {
            return new OrdersPanel(page.orders, orderCountTitle(page.totalCount), actions.openOrder, {},
                                   pagination, panelParent);
        },
        parent);
}
