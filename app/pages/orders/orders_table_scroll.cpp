#include "pages/orders/orders_table_scroll.h"

#include "pages/orders/orders_panel.h"

OrdersTableScroll::OrdersTableScroll(const std::function<OrdersPanel *(QWidget *parent)> &makePanel,
                                     QWidget *parent)
    : PageScroll(nullptr, parent)
    , m_panel(makePanel(childParent()))
{
    setChild(m_panel);
    connect(m_panel, &OrdersPanel::orderActivated, this, &OrdersTableScroll::orderActivated);
}
