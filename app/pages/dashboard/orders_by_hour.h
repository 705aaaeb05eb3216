#pragma once

#include "data/selvane_orders.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The day's orders hour by hour, read from the newest orders the portal already holds.
struct OrdersByHour
{
    // By local hour of creation: orders past waiting (validated, in the kitchen, delivered) and orders
    // waiting for the merchant's validation. Cancelled orders are left out.
    std::array<int, 24> settled{};
    std::array<int, 24> waiting{};
    int currentHour = 0;
    // The orders read reach back to the day's start, so the counts are the whole day's; otherwise they are
    // those of the `ordersRead` newest orders only.
    bool wholeDay = true;
    int ordersRead = 0;

    int countAt(int hour) const { return settled.at(size_t(hour)) + waiting.at(size_t(hour)); }
    int total() const;
    // The hour with the most orders (the earliest of equals); none for a day without orders.
    std::optional<int> peakHour() const;

    friend bool operator==(const OrdersByHour &, const OrdersByHour &) = default;
};

// `orders` by the local hour of their creation, keeping those of the local day of `now`. An order without a
// date (the epoch the records put in its place) belongs to no hour. `mayHaveOlder`: the list holds only the
// newest orders, so the day is whole only when one of them was created before the day began.
OrdersByHour ordersByHour(const QList<SelvaneOrder> &orders, const QDateTime &now, bool mayHaveOlder);

// Whether orders older than those of `page` may exist: the backend counts more than it sent, or it sent
// as many as were asked for.
bool mayHaveOlderOrders(const SelvaneOrderPage &page, int pageSizeAsked);

// The newest orders looked up, with the dashboard's recent orders the look-up does not hold added. An order
// that either list shows past waiting is past waiting: an order does not go back to waiting, and the two
// lists are not always of the same moment (a validation reloads the dashboard only).
QList<SelvaneOrder> ordersSeen(const QList<SelvaneOrder> &newest, const QList<SelvaneOrder> &recent);

// "12 h", with a no-break space.
QString hourLabel(int hour);
// "0 commande", "1 commande", "9 commandes" (French keeps 0 singular).
QString orderCountText(int count);
// "12 h : 9 commandes", ", dont 2 à valider" added when some wait: the tooltip and the spoken sentence of
// one hour.
QString hourSentence(const OrdersByHour &orders, int hour);
// "42 commandes aujourd’hui · pic à 12 h (9 commandes)"; "Les 100 dernières commandes · pic à …" when the
// orders read do not reach back to the day's start.
QString ordersByHourCaption(const OrdersByHour &orders);
