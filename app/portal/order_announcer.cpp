#include "portal/order_announcer.h"

#include <algorithm>

OrderAnnouncer::OrderAnnouncer(QObject *parent)
    : QObject(parent)
{}

void OrderAnnouncer::takeOrders(const QList<SelvaneOrder> &orders)
{
    for (const SelvaneOrder &order : orders) {
        if (order.isPendingValidation()) {
            join(order, true);
        } else {
            m_settled.insert(order.id);
            leave(order.id);
        }
    }
    announceNext();
}

void OrderAnnouncer::takeWaitingOrders(const QList<SelvaneOrder> &orders, bool complete)
{
    m_lookingUp = false;
    QSet<qint64> waiting;
    for (const SelvaneOrder &order : orders) {
        if (order.isPendingValidation())
            waiting.insert(order.id);
    }
    if (complete) {
        m_line.removeIf([&](const Waiting &entry) { return !waiting.contains(entry.order.id); });
    }
    takeOrders(orders);
}

void OrderAnnouncer::lookUpStarted()
{
    m_lookingUp = true;
}

void OrderAnnouncer::lookUpFailed()
{
    m_lookingUp = false;
    announceNext();
}

void OrderAnnouncer::queueAlert(const SelvaneOrder &order, bool rings)
{
    join(order, rings);
    announceNext();
}

void OrderAnnouncer::remind(const SelvaneOrder &order)
{
    if (m_settled.contains(order.id))
        return;
    m_announced.remove(order.id);
    join(order, true);
    if (!m_dialogOpen)
        Q_EMIT lookUpWanted();
    announceNext();
}

void OrderAnnouncer::dialogOpened(const SelvaneOrder &order, bool isAlert)
{
    m_dialogOpen = true;
    m_alertDue = false;
    if (isAlert) {
        m_announced.insert(order.id);
        leave(order.id);
    }
}

void OrderAnnouncer::dialogClosed()
{
    m_dialogOpen = false;
    if (!m_line.isEmpty())
        Q_EMIT lookUpWanted();
    announceNext();
}

QList<SelvaneOrder> OrderAnnouncer::line() const
{
    QList<SelvaneOrder> orders;
    for (const Waiting &entry : m_line)
        orders.append(entry.order);
    return orders;
}

void OrderAnnouncer::join(const SelvaneOrder &order, bool rings)
{
    if (m_announced.contains(order.id) || m_settled.contains(order.id))
        return;
    const auto known = std::find_if(m_line.begin(), m_line.end(),
                                    [&](const Waiting &entry) { return entry.order.id == order.id; });
    if (known != m_line.end()) {
        known->order = order;
        known->rings = known->rings || rings;
        return;
    }
    const auto before = [](const SelvaneOrder &a, const SelvaneOrder &b) {
        return std::pair(a.createdAt, a.id) < std::pair(b.createdAt, b.id);
    };
    const auto place = std::find_if(m_line.begin(), m_line.end(),
                                    [&](const Waiting &entry) { return before(order, entry.order); });
    m_line.insert(place, Waiting{order, rings});
}

void OrderAnnouncer::leave(qint64 orderId)
{
    m_line.removeIf([orderId](const Waiting &entry) { return entry.order.id == orderId; });
}

void OrderAnnouncer::announceNext()
{
    if (m_dialogOpen || m_alertDue || m_lookingUp || m_line.isEmpty())
        return;
    m_alertDue = true;
    const Waiting next = m_line.first();
    Q_EMIT alertDue(next.order, next.rings);
}
