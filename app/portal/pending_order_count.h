#pragma once

#include "data/pending_result.h"
#include "data/selvane_dashboard.h"
#include "data/selvane_orders.h"
#include "portal/recent_ids.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <chrono>

#include <optional>

// How many orders wait for the merchant's validation, read from what the shell loads anyway: the recent
// orders of each dashboard, the newest orders looked up beside an announcing dashboard, and the order page
// on screen. It never asks the backend anything itself.
//
// Lists only add, as for the announcer: an order counts once an answer shows it waiting, and stops counting
// when an answer shows it past waiting or it is validated here, never because a list left it out. An order
// seen past waiting never counts again, whatever an older answer arriving later says: an order does not go
// back to waiting. An order no answer has shown waiting for two days is forgotten.
// "1 commande à valider", "2 commandes à valider": how the count reads in the sidebar, the tray and the
// notifications; empty for none.
QString pendingOrdersText(int count);
// How long the oldest of `count` waiting orders has waited, for the window title and the tray: "la plus
// ancienne attend depuis 6 min" ("en attente depuis 6 min" for a single order); empty for none.
QString oldestWaitingText(int count, std::chrono::seconds age);

class PendingOrderCount : public QObject
{
    Q_OBJECT

public:
    explicit PendingOrderCount(QObject *parent = nullptr);

    int count() const { return m_count; }
    // When the oldest waiting order was created (when it was first seen waiting, if its answer gave no
    // creation time); invalid for none.
    QDateTime oldestWaitingSince() const { return m_oldestSince; }

    // Orders as a fresh answer shows them.
    void takeOrders(const QList<SelvaneOrder> &orders);
    // Validated here, with the preparation time chosen.
    void markValidated(qint64 orderId, int preparationMinutes);
    // An answer showed the order past waiting, or it was validated here.
    bool isSettled(qint64 orderId) const { return m_settled.contains(orderId); }
    // The preparation time of an order validated here, for its kitchen ticket.
    std::optional<int> validatedMinutes(qint64 orderId) const;

    // Takes the value of each result once it has arrived (a failed one changes nothing). Results already
    // followed are not followed twice.
    void follow(const PendingResult<SelvaneDashboard> &dashboard,
                const PendingResult<SelvaneOrderPage> &orders);

    // The looked-up orders, passed through unchanged once counted.
    static QCoro::Task<SelvaneOrderPage> countWaiting(QCoro::Task<SelvaneOrderPage> request,
                                                      QPointer<PendingOrderCount> counter);

Q_SIGNALS:
    void countChanged(int count);
    void oldestWaitingSinceChanged(const QDateTime &since);

private:
    void wait(const SelvaneOrder &order);
    void settle(qint64 orderId);
    void recount();

    RecentIds m_waiting;
    // Creation time of the waiting orders; ids the waiting set forgot leave at the next recount.
    QHash<qint64, QDateTime> m_waitingSince;
    QDateTime m_oldestSince;
    RecentIds m_settled;
    // Bounded like the settled orders: a ticket is printed again within the day, not weeks later.
    QHash<qint64, int> m_validatedMinutes;
    int m_count = 0;
    PendingResult<SelvaneDashboard> m_dashboard;
    PendingResult<SelvaneOrderPage> m_orders;
};
