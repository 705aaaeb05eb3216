#include "portal/waiting_order_reminder.h"

#include "data/user_preferences.h"

#include <algorithm>
#include <utility>

WaitingOrderReminder::WaitingOrderReminder(const UserPreferences &preferences,
                                           std::chrono::milliseconds minute, StillWaiting stillWaiting,
                                           QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_minute(minute)
    , m_stillWaiting(std::move(stillWaiting))
{
    m_timer.setSingleShot(true);
    // Minutes, not milliseconds: a coarse timer would ring up to 5 % late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WaitingOrderReminder::remindDue);
}

void WaitingOrderReminder::alertClosed(const SelvaneOrder &order)
{
    if (m_preferences.remindsWaitingOrders() && order.isPendingValidation())
        m_left.insert(order.id, order);
    dropSettled();
    // The interval runs from the first order left waiting, and again from the close of the alert it
    // reminded of; closing the alert of a newer order does not push it back.
    const bool reminded = std::exchange(m_lastReminded, std::nullopt) == order.id;
    if (m_left.isEmpty())
        m_timer.stop();
    else if (reminded || !m_timer.isActive())
        m_timer.start(interval());
}

void WaitingOrderReminder::remindDue()
{
    dropSettled();
    // Turned off meanwhile: nothing rings, and nothing is kept for later.
    if (!m_preferences.remindsWaitingOrders())
        m_left.clear();
    if (m_left.isEmpty())
        return;
    const auto oldest =
        std::min_element(m_left.cbegin(), m_left.cend(), [](const SelvaneOrder &a, const SelvaneOrder &b) {
            return std::pair(a.createdAt, a.id) < std::pair(b.createdAt, b.id);
        });
    // Once per interval, whatever becomes of this one: the others are not forgotten if it never opens.
    m_timer.start(interval());
    m_lastReminded = oldest->id;
    Q_EMIT reminderDue(*oldest, int(m_left.size()));
}

void WaitingOrderReminder::dropSettled()
{
    m_left.removeIf(
        [this](QHash<qint64, SelvaneOrder>::iterator entry) { return !m_stillWaiting(entry.key()); });
}

std::chrono::milliseconds WaitingOrderReminder::interval() const
{
    return m_preferences.reminderInterval().count() * m_minute;
}
