/*
 * Builds the scrolling order list for one loaded page and passes on what the user does in it.
 * buildOrdersTable makes the pager first, then the area, whose constructor calls back for the
 * panel that takes that pager in. The area's own signals are fed by the panel and the pager, so a
 * caller connects to the area alone.
 */
#include "pages/orders/orders_table_scroll.h"

#include "data/selvane_orders.h"
#include "pages/order_list/orders_panel.h"
#include "widgets/pagers.h"

using namespace Qt::StringLiterals;

OrdersTableScroll::OrdersTableScroll(const std::function<OrdersPanel *(QWidget *parent)> &makePanel,
                                     QWidget *parent)
    : PageScroll(nullptr, parent)
    , m_panel(makePanel(childParent()))
{
    setChild(m_panel);
    connect(m_panel, &OrdersPanel::orderActivated, this, &OrdersTableScroll::orderActivated);
}

QString orderCountTitle(qint64 totalCount)
{
    return totalCount == 1 ? u"1 résultat"_s : QString::number(totalCount) + u" résultats"_s;
}

OrdersTableScroll *buildOrdersTable(const SelvaneOrderPage &page, int orderPageSize, QWidget *parent)
{
    // With a total of 0 there is no pager, and the connections below are skipped with it.
    auto *pagination = page.totalCount != 0
                           ? new SmartPagination(page.page, page.totalPages, orderPageSize, page.totalCount)
                           : nullptr;
    // Capturing by reference holds here because the constructor calls the lambda at once and keeps
    // no copy.
    auto *area = new OrdersTableScroll(
        [&](QWidget *panelParent) {
            return new OrdersPanel(page.orders, orderCountTitle(page.totalCount),
                                   OrdersPanel::ViewAll::Hidden, pagination, panelParent);
        },
        parent);
    if (pagination) {
        QObject::connect(pagination, &SmartPagination::pageChanged, area, &OrdersTableScroll::pageChanged);
        QObject::connect(pagination, &SmartPagination::pageSizeChanged, area,
                         &OrdersTableScroll::pageSizeChanged);
    }
    return area;
}
