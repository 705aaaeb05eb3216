/*
 * Keeps one ordered line of waiting orders and lets at most one alert be due or open. Lists,
 * reminders and queued alerts enter the line through join, which turns away orders already
 * announced or settled, and then call announceNext. m_alertDue holds the line from the signal
 * until the alert opens, m_alertOpen from then until it closes, so a receiver of alertDue has to
 * report both dialogOpened and dialogClosed.
 */
#include "portal/order_announcer.h"

OrderAnnouncer::OrderAnnouncer(QObject *parent)
    : QObject(parent)
{}

void OrderAnnouncer::takeOrders(const QList<SelvaneOrder> &orders, std::optional<quint64> askedAt)
{
    // A missing askedAt never equals the epoch: such a list adds orders but vouches for none. Nor
    // does an answer asked for at epoch 3 once a close has made it 4.
    const bool fresh = askedAt == m_epoch;
    for (const SelvaneOrder &order : orders) {
        if (order.isPendingValidation()) {
            join(order, true);
            if (fresh)
                m_vouchedFor.insert(order.id);
        } else {
            m_settled.insert(order.id);
            leave(order.id);
        }
    }
    // Waits for the whole list, so that the oldest order wins wherever it stands in it.
    announceNext();
}

void OrderAnnouncer::lookUpStarted()
{
    m_lookingUp = true;
}

void OrderAnnouncer::lookUpEnded()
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
    // Without this, join would turn the order away as already announced.
    m_announced.remove(order.id);
    join(order, true);
    if (!m_alertOpen)
        Q_EMIT lookUpWanted();
    announceNext();
}

void OrderAnnouncer::dialogOpened(const SelvaneOrder &order, bool isAlert)
{
    // A dialog opened to read an order leaves an alert on its way as it is: that alert makes it give way.
    if (!isAlert)
        return;
    m_alertOpen = true;
    m_alertDue = false;
    m_announced.insert(order.id);
    leave(order.id);
}

void OrderAnnouncer::dialogClosed()
{
    if (!m_alertOpen)
        return;
    m_alertOpen = false;
    ++m_epoch;
    m_vouchedFor.clear();
    if (!m_line.empty())
        Q_EMIT lookUpWanted();
    announceNext();
}

QList<SelvaneOrder> OrderAnnouncer::line() const
{
    QList<SelvaneOrder> orders;
    orders.reserve(qsizetype(m_line.size()));
    for (const auto &[place, entry] : m_line)
        orders.append(entry.order);
    return orders;
}

void OrderAnnouncer::join(const SelvaneOrder &order, bool rings)
{
    if (m_announced.contains(order.id) || m_settled.contains(order.id))
        return;
    if (const auto known = m_placeOf.constFind(order.id); known != m_placeOf.cend()) {
        Waiting &entry = m_line.at(*known);
        // Its place follows its creation time, which a newer answer may correct.
        if (order.createdAt == entry.order.createdAt) {
            entry.order = order;
            entry.rings = entry.rings || rings;
            return;
        }
        // Read before leave, which destroys the entry that the reference points to.
        rings = entry.rings || rings;
        leave(order.id);
    }
    const Place place{order.createdAt, order.id};
    m_line.emplace(place, Waiting{order, rings});
    m_placeOf.insert(order.id, place);
}

void OrderAnnouncer::leave(qint64 orderId)
{
    if (const auto known = m_placeOf.constFind(orderId); known != m_placeOf.cend()) {
        // The line goes first, because its key is read from the m_placeOf entry erased next.
        m_line.erase(*known);
        m_placeOf.erase(known);
    }
}

const OrderAnnouncer::Waiting *OrderAnnouncer::nextToOpen() const
{
    for (const auto &[place, entry] : m_line) {
        if (!m_lookingUp || m_vouchedFor.contains(entry.order.id))
            return &entry;
    }
    return nullptr;
}

void OrderAnnouncer::announceNext()
{
    if (m_alertOpen || m_alertDue)
        return;
    const Waiting *waiting = nextToOpen();
    if (!waiting)
        return;
    // Set before the signal, as a receiver may open the alert at once, and dialogOpened then
    // clears it.
    m_alertDue = true;
    // A copy: a receiver may change the line.
    const Waiting next = *waiting;
    Q_EMIT alertDue(next.order, next.rings);
}
