/*
 * Words the desktop notice for a new order and decides whether it is needed.
 * noticeNewOrderIfUnseen() ties the parts together: it looks at the window first and builds the
 * texts only if the merchant is not in front of it.
 */
#include "pages/shell/new_order_notice.h"

#include "data/outside_text.h"
#include "data/selvane_orders.h"
#include "pages/formatting.h"
#include "platform/selvane_window_controller.h"
#include "portal/pending_order_count.h"

#include <QWidget>

using namespace Qt::StringLiterals;

QString newOrderNoticeTitle(const SelvaneOrder &order)
{
    return u"Nouvelle commande "_s + orderReference(order);
}

QString newOrderNoticeText(const SelvaneOrder &order, int waitingCount)
{
    const QString amount = formatCfa(order.foodOrderAmount);
    const QString separator = u" · "_s;
    const QString waiting = waitingCount > 1 ? separator + pendingOrdersText(waitingCount) : QString();
    // The establishment's name is the backend's: one line, without invisible characters, and short
    // enough that the amount and the count always show.
    const QString name = oneLineText(order.selvaneName,
                                     kNewOrderNoticeTextLimit - amount.size() - separator.size() - waiting.size());
    // An empty name takes its separator with it, so the text starts with the amount.
    return (name.isEmpty() ? amount : name + separator + amount) + waiting;
}

bool isWindowInFront(const QWidget *widget)
{
    const QWidget *window = widget->window();
    // A window that is visible but inactive counts as unseen, as another one may cover it.
    return window->isVisible() && !window->isMinimized() && window->isActiveWindow();
}

bool noticeNewOrderIfUnseen(const QWidget *widget, const SelvaneWindowController &windowController,
                            const SelvaneOrder &order, int waitingCount)
{
    if (isWindowInFront(widget))
        return false;
    windowController.notifyNewOrder(newOrderNoticeTitle(order), newOrderNoticeText(order, waitingCount));
    return true;
}
