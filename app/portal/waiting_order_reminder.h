#pragma once

#include "data/selvane_orders.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class UserPreferences;

// Rings again for the orders whose alert was closed without a validation: once per reminder interval of the
// merchant for all of them together (the oldest opens, the count tells how many wait), while reminders are
// on, until none is left. An order validated here or seen settled is never reminded of. It only asks, with
// reminderDue: whether the order still waits is for the announcer to find out then.
class WaitingOrderReminder : public QObject
{
    Q_OBJECT

public:
    // Whether the backend's answers still show the order waiting (not validated here, not seen settled).
    using StillWaiting = std::function<bool(qint64 orderId)>;

    // `minute`: how long one minute of the interval lasts (tests shorten it).
    WaitingOrderReminder(const UserPreferences &preferences, std::chrono::milliseconds minute,
                         StillWaiting stillWaiting, QObject *parent = nullptr);

    // An alert of `order` has closed, validated or not.
    void alertClosed(const SelvaneOrder &order);
    // The orders left waiting that the next reminder is for.
    QList<qint64> leftWaiting() const { return m_left.keys(); }
    bool isScheduled() const { return m_timer.isActive(); }

Q_SIGNALS:
    // `oldest` is the oldest of the `waiting` orders left waiting.
    void reminderDue(const SelvaneOrder &oldest, int waiting);

private:
    void remindDue();
    void dropSettled();
    std::chrono::milliseconds interval() const;

    const UserPreferences &m_preferences;
    const std::chrono::milliseconds m_minute;
    const StillWaiting m_stillWaiting;
    QHash<qint64, SelvaneOrder> m_left;
    std::optional<qint64> m_lastReminded;
    QTimer m_timer;
};
