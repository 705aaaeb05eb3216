#pragma once

#include "data/selvane_orders.h"
#include "widgets/page_scroll.h"

#include <QString>

#include <functional>

class OrdersPanel;

// The list area of the orders page: the panel at the top centre, at most 1560 wide, in a vertical scroll
// area. Its scroll position lives as long as it does; a newly loaded page gets a new one, so it opens
// at the top.
class OrdersTableScroll : public PageScroll
{
    Q_OBJECT

public:
    // `makePanel` makes the panel with the parent it is given, where it stays.
    explicit OrdersTableScroll(const std::function<OrdersPanel *(QWidget *parent)> &makePanel,
                               QWidget *parent = nullptr);

    OrdersPanel *panel() const { return m_panel; }

Q_SIGNALS:
    // What the list asks of the shell: an order's details, another page of results, another page size.
    void orderActivated(const SelvaneOrder &order);
    void pageChanged(qint64 page);
    void pageSizeChanged(int pageSize);

private:
    OrdersPanel *m_panel;
};

// "1 résultat", else the count in plain digits and " résultats".
QString orderCountTitle(qint64 totalCount);

// The list area for a loaded page of orders: the panel titled with the count, the pagination control
// when there is anything to page through, in its scroll area.
OrdersTableScroll *buildOrdersTable(const SelvaneOrderPage &page, int orderPageSize,
                                    QWidget *parent = nullptr);
