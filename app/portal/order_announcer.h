#pragma once

#include "data/selvane_order.h"

#include <QList>
#include <QObject>
#include <QSet>

// Decides whose alert opens next: every order waiting for validation that has not been announced yet,
// one alert at a time, the oldest order first. It learns of orders only from the lists it is given and of
// dialogs only from what it is told; it opens nothing itself, it asks with alertDue.
//
// An order counts as announced once its alert opens and is never announced again while the announcer
// lives, also when that alert was closed without a validation. An order that a later answer shows past
// waiting (validated elsewhere, cancelled), or that a complete look-up of the waiting orders leaves out,
// leaves the line without a sound.
class OrderAnnouncer : public QObject
{
    Q_OBJECT

public:
    explicit OrderAnnouncer(QObject *parent = nullptr);

    // Orders as a fresh answer shows them (a dashboard's recent orders): the waiting ones never announced
    // join the line, the others leave it for good (an order does not go back to waiting).
    void takeOrders(const QList<SelvaneOrder> &orders);
    // The orders waiting for validation, as a look-up found them; with `complete`, none was left out, so
    // an order of the line that is not among them waits no longer.
    void takeWaitingOrders(const QList<SelvaneOrder> &orders, bool complete);
    // A look-up of the waiting orders is under way: the next turn waits for its answer (takeWaitingOrders)
    // or its failure, so that it goes to the oldest order waiting at that moment.
    void lookUpStarted();
    void lookUpFailed();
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

    const QSet<qint64> &announcedOrderIds() const { return m_announced; }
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

    void join(const SelvaneOrder &order, bool rings);
    void leave(qint64 orderId);
    void announceNext();

    // Oldest first.
    QList<Waiting> m_line;
    QSet<qint64> m_announced;
    // Seen past waiting: an older answer arriving late never puts them back in the line.
    QSet<qint64> m_settled;
    bool m_lookingUp = false;
    bool m_dialogOpen = false;
    bool m_alertDue = false;
};
