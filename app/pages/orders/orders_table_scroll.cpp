#include "pages/orders/orders_table_scroll.h"

#include "pages/orders/orders_panel.h"

OrdersTableScroll::OrdersTableScroll(OrdersPanel *panel, QWidget *parent)
    : PageScroll(panel, parent)
    , m_panel(panel)
{}
