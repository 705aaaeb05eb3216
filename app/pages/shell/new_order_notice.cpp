#include "pages/shell/new_order_notice.h"

#include "data/outside_text.h"
#include "data/selvane_order.h"
#include "pages/formatting.h"
#include "pages/orders/order_texts.h"
#include "platform/selvane_window_controller.h"

#include <QWidget>

using namespace Qt::StringLiterals;

QString pendingOrdersText(int count)
{
    return count == 1 ? u"1 commande à valider"_s : u"%1 commandes à valider"_s.arg(count);
}

QString newOrderNoticeTitle(const SelvaneOrder &order)
{
    return u"Nouvelle commande "_s + orderReference(order);
}

QString newOrderNoticeText(const SelvaneOrder &order)
{
    const QString amount = formatCfa(order.foodOrderAmount);
    const QString separator = u" · "_s;
    // The establishment's name is the backend's: one line, without invisible characters, and short
    // enough that the amount always shows.
    const QString name =
        oneLineText(order.selvaneName, kNewOrderNoticeTextLimit - amount.size() - separator.size());
    return name.isEmpty() ? amount : name + separator + amount;
}

bool isWindowInFront(const QWidget *widget)
{
    const QWidget *window = widget->window();
    return window->isVisible() && !window->isMinimized() && window->isActiveWindow();
}

bool noticeNewOrderIfUnseen(const QWidget *widget, const SelvaneWindowController &windowController,
                            const SelvaneOrder &order)
{
    if (isWindowInFront(widget))
        return false;
    windowController.notifyNewOrder(newOrderNoticeTitle(order), newOrderNoticeText(order));
    return true;
}
