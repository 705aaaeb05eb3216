#include "pages/orders/orders_page.h"

#include "pages/orders/orders_header.h"

#include <QVBoxLayout>

OrdersPage::OrdersPage(const QString &orderStatus, std::function<void(const QString &)> onStatusSelected,
                       const std::function<QWidget *(QWidget *parent)> &makeListArea, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OrdersHeader(orderStatus, std::move(onStatusSelected), this));
    layout->addWidget(makeListArea(this), 1);
}
