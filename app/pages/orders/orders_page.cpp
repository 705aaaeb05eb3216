#include "pages/orders/orders_page.h"

#include "pages/orders/orders_header.h"

#include <QVBoxLayout>

OrdersPage::OrdersPage(const QString &orderStatus,
                       const std::function<QWidget *(QWidget *parent)> &makeListArea, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new OrdersHeader(orderStatus, this);
    connect(header, &OrdersHeader::statusSelected, this, &OrdersPage::statusSelected);
    layout->addWidget(header);
    layout->addWidget(makeListArea(this), 1);
}
