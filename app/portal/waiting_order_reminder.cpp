#include "portal/waiting_order_reminder.h"

#include "data/user_preferences.h"

#include <algorithm>

WaitingOrderReminder::WaitingOrderReminder(const UserPreferences &preferences, std::chrono::milliseconds minute,
                                           QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_minute(minute)
{
    m_timer.setSingleShot(true);
    // Minutes, not milliseconds: a coarse timer would ring up to 5 % late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WaitingOrderReminder::remindDue);
}

void WaitingOrderReminder::alertClosed(const SelvaneOrder &order)
{
    if (!m_preferences.remindsWaitingOrders() || !order.isPendingValidation())
        return;
    m_due.insert(order.id, {order, std::chrono::steady_clock::now() + m_preferences.reminderInterval().count() * m_minute});
    scheduleNext();
}

void WaitingOrderReminder::remindDue()
{
    const auto now = std::chrono::steady_clock::now();
    QList<SelvaneOrder> due;
    for (auto entry = m_due.begin(); entry != m_due.end();) {
        if (entry->at <= now) {
            due.append(entry->order);
            entry = m_due.erase(entry);
        } else {
            ++entry;
        }
    }
    scheduleNext();
    // Turned off meanwhile: nothing rings, and nothing is kept for later.
    if (!m_preferences.remindsWaitingOrders())
        return;
    std::sort(due.begin(), due.end(),
              [](const SelvaneOrder &a, const SelvaneOrder &b) { return a.createdAt < b.createdAt; });
    for (const SelvaneOrder &order : std::as_const(due))
        Q_EMIT reminderDue(order);
}

void WaitingOrderReminder::scheduleNext()
{
    if (m_due.isEmpty()) {
        m_timer.stop();
        return;
    }
    auto next = m_due.cbegin()->at;
    for (const Due &entry : std::as_const(m_due))
        next = std::min(next, entry.at);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
    m_timer.start(std::max(wait, std::chrono::milliseconds(0)));
}
