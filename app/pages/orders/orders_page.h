#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The orders page: the header with the status chips, and below it, taking the remaining height, the list
// area the shell gives (its AsyncPage over the orders request, whose content is buildOrdersTable), made
// by `makeListArea` with the parent it is given. A status chip asks for its filter with `statusSelected`.
class OrdersPage : public QWidget
{
    Q_OBJECT

public:
    OrdersPage(const QString &orderStatus, const std::function<QWidget *(QWidget *parent)> &makeListArea,
               QWidget *parent = nullptr);

Q_SIGNALS:
    void statusSelected(const QString &key);
};
