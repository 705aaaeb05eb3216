#pragma once

#include "data/selvane_orders.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <chrono>

class UserPreferences;

// Rings again for an order whose alert was closed without a validation: once the merchant's reminder
// interval has passed, and again each time its reminder is closed the same way, while reminders are on.
// It only asks, with reminderDue: whether the order still waits is for the announcer to find out then.
class WaitingOrderReminder : public QObject
{
    Q_OBJECT

public:
    // `minute`: how long one minute of the interval lasts (tests shorten it).
    WaitingOrderReminder(const UserPreferences &preferences, std::chrono::milliseconds minute,
                         QObject *parent = nullptr);

    // The alert of `order`, still waiting for validation, was closed without one.
    void alertClosed(const SelvaneOrder &order);
    // The orders whose reminder is to come.
    QList<qint64> scheduled() const { return m_due.keys(); }

Q_SIGNALS:
    void reminderDue(const SelvaneOrder &order);

private:
    void remindDue();
    void scheduleNext();

    struct Due
    {
        SelvaneOrder order;
        std::chrono::steady_clock::time_point at;
    };

    const UserPreferences &m_preferences;
    const std::chrono::milliseconds m_minute;
    QHash<qint64, Due> m_due;
    QTimer m_timer;
};
