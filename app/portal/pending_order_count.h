#pragma once

#include "data/pending_result.h"
#include "data/selvane_dashboard.h"
#include "data/selvane_order.h"
#include "data/selvane_order_page.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <QCoroTask>

#include <optional>

// How many orders wait for the merchant's validation, read from what the shell loads anyway: the recent
// orders of each dashboard, the orders waiting for validation looked up beside an announcing dashboard,
// and the order page on screen. It never asks the backend anything itself.
//
// Each of the three lists replaces its own previous one; an order counts while one of them shows it
// waiting. An order seen in any state past waiting (or validated here) never counts again, whatever an
// older answer arriving later says: an order does not go back to waiting.
// "1 commande à valider", "2 commandes à valider": how the count reads in the sidebar, the tray and the
// notifications; empty for none.
QString pendingOrdersText(int count);

class PendingOrderCount : public QObject
{
    Q_OBJECT

public:
    explicit PendingOrderCount(QObject *parent = nullptr);

    int count() const { return m_count; }

    void takeRecentOrders(const QList<SelvaneOrder> &orders);
    void takeWaitingOrders(const QList<SelvaneOrder> &orders);
    void takeOrderPage(const QList<SelvaneOrder> &orders);
    // Validated here, with the preparation time chosen.
    void markValidated(qint64 orderId, int preparationMinutes);
    // The preparation time of an order validated here, for its kitchen ticket.
    std::optional<int> validatedMinutes(qint64 orderId) const;

    // Takes the value of each result once it has arrived (a failed one changes nothing). Results already
    // followed are not followed twice; the latest one of a kind wins over older ones still running.
    void follow(const PendingResult<SelvaneDashboard> &dashboard,
                const PendingResult<SelvaneOrderPage> &orders);

    // The waiting orders, passed through unchanged once counted.
    static QCoro::Task<SelvaneOrderPage> countWaiting(QCoro::Task<SelvaneOrderPage> request,
                                                      QPointer<PendingOrderCount> counter);

Q_SIGNALS:
    void countChanged(int count);

private:
    void replace(QSet<qint64> &list, const QList<SelvaneOrder> &orders);
    void recount();

    QSet<qint64> m_recent;
    QSet<qint64> m_waiting;
    QSet<qint64> m_onPage;
    QSet<qint64> m_settled;
    QHash<qint64, int> m_validatedMinutes;
    int m_count = 0;
    PendingResult<SelvaneDashboard> m_dashboard;
    PendingResult<SelvaneOrderPage> m_orders;
};
