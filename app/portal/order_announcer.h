#pragma once

#include "data/selvane_orders.h"
#include "portal/recent_ids.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <map>
#include <utility>

// Decides whose alert opens next: every order waiting for validation that has not been announced yet,
// one alert at a time, the oldest order first. It learns of orders only from the lists it is given and of
// dialogs only from what it is told; it opens nothing itself, it asks with alertDue.
//
// Lists only add: an order joins the line when an answer shows it waiting, and leaves it when a newer
// answer shows it past waiting (validated elsewhere, cancelled) or once its alert opens; never because a
// list left it out, since no reading of a backend's filters may silence an order. An order counts as
// announced once its alert opens and is not announced again for as long as it is remembered (RecentIds:
// two days), also when that alert was closed without a validation.
class OrderAnnouncer : public QObject
{
    Q_OBJECT

public:
    explicit OrderAnnouncer(QObject *parent = nullptr);

    // Orders as a fresh answer shows them (a dashboard's recent orders, a look-up): the waiting ones never
    // announced join the line, the others leave it for good (an order does not go back to waiting). The
    // oldest waiting order opens at once when nothing holds it.
    void takeOrders(const QList<SelvaneOrder> &orders);
    // A look-up asked for on lookUpWanted is under way: the next turn waits until it has ended, so that
    // an order settled elsewhere while a dialog was open does not ring. Its answer, if any, comes first
    // through takeOrders.
    void lookUpStarted();
    void lookUpEnded();
    // An alert asked for while a dialog is on screen: it waits in the line, ringing once opened if any
    // request for it asked for ringing.
    void queueAlert(const SelvaneOrder &order, bool rings);

    // The reminder of `order`, whose alert was closed without a validation, is due: it joins the line again
    // unless an answer showed it past waiting. Since it may have been validated elsewhere meanwhile, a
    // look-up is wanted before it opens.
    void remind(const SelvaneOrder &order);

    // A details dialog, alert or not, takes the screen; an alert's order counts as announced from now.
    void dialogOpened(const SelvaneOrder &order, bool isAlert);
    // The dialog has gone: the next turn comes (after a look-up, if someone starts one on lookUpWanted).
    void dialogClosed();

    QSet<qint64> announcedOrderIds() const { return m_announced.ids(); }
    // The orders waiting for their turn, oldest first.
    QList<SelvaneOrder> line() const;

Q_SIGNALS:
    // `order`'s turn has come: open its alert. Nothing more is asked until a dialog has opened and closed.
    void alertDue(const SelvaneOrder &order, bool rings);
    // A dialog has closed while orders wait in line: whether they still wait is worth a look-up before the
    // next one opens. A receiver that starts one says so with lookUpStarted before returning.
    void lookUpWanted();

private:
    struct Waiting
    {
        SelvaneOrder order;
        bool rings = true;
    };
    // Oldest first: by creation, then by id.
    using Place = std::pair<QDateTime, qint64>;

    void join(const SelvaneOrder &order, bool rings);
    void leave(qint64 orderId);
    void announceNext();

    std::map<Place, Waiting> m_line;
    QHash<qint64, Place> m_placeOf;
    RecentIds m_announced;
    // Seen past waiting: an older answer arriving late never puts them back in the line.
    RecentIds m_settled;
    bool m_lookingUp = false;
    bool m_dialogOpen = false;
    bool m_alertDue = false;
};
