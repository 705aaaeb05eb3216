#pragma once

#include "data/selvane_orders.h"
#include "portal/recent_ids.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <map>
#include <optional>
#include <utility>

// Decides whose alert opens next: every order waiting for validation that has not been announced yet,
// one alert at a time, the oldest order first. It learns of orders only from the lists it is given and of
// dialogs only from what it is told; it opens nothing itself, it asks with alertDue. An alert on screen
// holds the next one; a dialog opened to read an order holds nothing: it gives way to the alert.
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
    // oldest waiting order opens at once when nothing holds it. `askedAt` is answerEpoch() when the request
    // left: an answer asked for after the last alert closed vouches for the orders it shows waiting.
    void takeOrders(const QList<SelvaneOrder> &orders, std::optional<quint64> askedAt = std::nullopt);
    // Changes each time an alert closes.
    quint64 answerEpoch() const { return m_epoch; }
    // A look-up asked for on lookUpWanted is under way: until it has ended, only an order that an answer
    // asked for since the close shows waiting may open, so that an order settled elsewhere while the alert
    // was open does not ring. Its answer, if any, comes first through takeOrders.
    void lookUpStarted();
    void lookUpEnded();
    // An alert asked for that could not open now (another alert is on screen): it waits in the line,
    // ringing once opened if any request for it asked for ringing.
    void queueAlert(const SelvaneOrder &order, bool rings);

    // The reminder of `order`, whose alert was closed without a validation, is due: it joins the line again
    // unless an answer showed it past waiting. Since it may have been validated elsewhere meanwhile, a
    // look-up is wanted before it opens.
    void remind(const SelvaneOrder &order);

    // A details dialog, alert or not, takes the screen; an alert's order counts as announced from now.
    void dialogOpened(const SelvaneOrder &order, bool isAlert);
    // The dialog has gone: after an alert, the next turn comes (after a look-up, if someone starts one on
    // lookUpWanted).
    void dialogClosed();
    // An alert was asked for and has not opened yet.
    bool isAlertDue() const { return m_alertDue; }

    QSet<qint64> announcedOrderIds() const { return m_announced.ids(); }
    // The orders waiting for their turn, oldest first.
    QList<SelvaneOrder> line() const;

Q_SIGNALS:
    // `order`'s turn has come: open its alert, giving way to a dialog opened to read an order. Nothing more
    // is asked until that alert has opened and closed.
    void alertDue(const SelvaneOrder &order, bool rings);
    // An alert has closed while orders wait in line: whether they still wait is worth a look-up before the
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
    // The next order that may open now: the oldest, or while a look-up runs, the oldest vouched for.
    const Waiting *nextToOpen() const;

    std::map<Place, Waiting> m_line;
    QHash<qint64, Place> m_placeOf;
    RecentIds m_announced;
    // Seen past waiting: an older answer arriving late never puts them back in the line.
    RecentIds m_settled;
    // Waiting orders shown by answers asked for since the last alert closed.
    QSet<qint64> m_vouchedFor;
    quint64 m_epoch = 0;
    bool m_lookingUp = false;
    bool m_alertOpen = false;
    bool m_alertDue = false;
};
