/*
 * Builds fixed, repeatable records for orders, the dashboard and the finances, reading neither the
 * clock nor a random source. order(), movement() and cashout() fill one record from their
 * arguments, and the list and page functions call them. movements() and cashouts() compute each
 * row from its index, so a test can ask for another count and still get the same first rows.
 */
#pragma once

// Believable records for the page tests and screenshots: establishments of Abidjan and Dakar, amounts
// in F CFA.

#include "data/selvane_dashboard.h"
#include "data/selvane_finances.h"
#include "data/selvane_orders.h"

#include <QDateTime>

#include <optional>

namespace fixtures {

using namespace Qt::StringLiterals;

// In UTC, so the value does not depend on the machine's time zone. Nothing wraps: a day of 0 or an
// hour of 24 makes an invalid date or time, so callers that compute them must stay in range.
inline QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), Qt::UTC);
}

inline SelvaneOrder order(qint64 id, const QString &customer, const QString &phone, const QString &place,
                          const QString &foodOrderStatus, const QString &status, double amount,
                          QDateTime created, const QString &method = u"wave"_s,
                          const QString &payment = u"paid"_s)
{
    SelvaneOrder result;
    result.id = id;
    // The id is the same whatever `place` says, so tell these orders' establishments apart by
    // name.
    result.foodSelvaneId = 12;
    result.selvaneName = place;
    result.foodOrderStatus = foodOrderStatus;
    result.status = status;
    result.paymentStatus = payment;
    result.paymentMethod = method;
    result.foodOrderAmount = amount;
    // The net is 88 % of the gross: 12500 gives 11000. orderInState() sets its own net and does
    // not follow this rate.
    result.netAmount = amount * 0.88;
    result.customerName = customer;
    result.customerPhone = phone;
    result.createdAt = created;
    return result;
}

// A bare order of Chez Fatou in the given kitchen state and status, waiting for validation unless told.
inline SelvaneOrder orderInState(qint64 id, const QString &kitchen = u"pending_validation"_s,
                                 const QString &status = u"pending"_s)
{
    // Phone, payment fields and creation time keep SelvaneOrder's defaults; use order() when a
    // test looks at them.
    SelvaneOrder result;
    result.id = id;
    result.foodSelvaneId = 41;
    result.selvaneName = u"Chez Fatou"_s;
    result.foodOrderStatus = kitchen;
    result.status = status;
    result.customerName = u"Mariama Ba"_s;
    result.foodOrderAmount = 7500;
    result.netAmount = 6750;
    return result;
}

inline SelvaneOrder pendingOrder()
{
    // The method is padded with spaces and the payment status is in capitals, unlike in the other
    // orders, which gives a page untidy text to show.
    return order(10482, u"Aminata Diallo"_s, u"+225 07 48 21 93 10"_s, u"Chez Tantie Awa · Plateau"_s,
                 u"pending_validation"_s, u"pending"_s, 12500, at(7, 12, 41), u" Wave "_s, u"PAID"_s);
}

// Newest first by both id and time; keep that order when adding one. Order 10476 has no customer
// name and its cash is still pending.
inline QList<SelvaneOrder> recentOrders()
{
    return {
        pendingOrder(),
        order(10481, u"Koffi Mensah"_s, u"+225 05 66 30 18 42"_s, u"Maquis Le Baobab"_s, u"preparing"_s,
              u"assigned"_s, 8700, at(7, 12, 18), u"orange_money"_s),
        order(10479, u"Fatou Ndiaye"_s, u"+221 77 412 88 05"_s, u"Dibiterie Keur Serigne"_s, u"ready"_s,
              u"delivered"_s, 15200, at(7, 11, 52)),
        order(10476, QString(), u"+225 01 02 77 45 19"_s, u"Chez Tantie Awa · Plateau"_s, u"ready"_s,
              u"delivered"_s, 6300, at(7, 11, 5), u"cash"_s, u"cash_pending"_s),
        order(10471, u"Ibrahim Traoré"_s, u"+225 07 11 90 62 33"_s, u"Le Jardin d’Assinie"_s, u"cancelled"_s,
              u"cancelled"_s, 22400, at(7, 10, 37)),
        order(10468, u"Mariam Coulibaly"_s, u"+223 76 45 10 98"_s, u"Maquis Le Baobab"_s, u"ready"_s,
              u"delivered"_s, 9850, at(7, 9, 58)),
    };
}

// The three numbers are only copied: the page holds the same eight orders whatever is asked for.
// The last one spells its method with a hyphen where recentOrders() has an underscore.
inline SelvaneOrderPage orderPage(qint64 page = 3, qint64 totalPages = 12, qint64 totalCount = 118)
{
    SelvaneOrderPage result;
    result.orders = recentOrders();
    result.orders.append(order(10466, u"Yao Kouassi"_s, u"+225 05 44 81 27 60"_s, u"Dibiterie Keur Serigne"_s,
                               u"preparing"_s, u"accepted"_s, 18300, at(7, 9, 31)));
    result.orders.append(order(10463, u"Awa Sangaré"_s, u"+225 07 58 36 14 02"_s, u"Le Jardin d’Assinie"_s,
                               u"ready"_s, u"delivered"_s, 31750, at(7, 8, 47), u"orange-money"_s));
    result.totalCount = totalCount;
    result.page = page;
    result.totalPages = totalPages;
    return result;
}

// The profile name has stray spaces at its ends and inside. Both balances equal those in
// finances(), so change them together to keep the two in agreement.
inline SelvaneDashboard dashboard()
{
    SelvaneDashboard result;
    result.profile.name = u"  Awa   Koné "_s;
    result.metrics.totalOrders = 12500;
    result.metrics.inProgressOrders = 7;
    result.metrics.deliveredOrders = 11938;
    result.metrics.cancelledOrders = 412;
    result.metrics.netRevenue = 48275300;
    result.finances.availableBalance = 1284500;
    result.finances.pendingBalance = 236750;
    result.finances.canViewFinances = true;
    for (const QString &name :
         {u"Chez Tantie Awa · Plateau"_s, u"Maquis Le Baobab"_s, u"Dibiterie Keur Serigne"_s}) {
        SelvaneEstablishment establishment;
        establishment.name = name;
        establishment.isActive = true;
        result.establishments.append(establishment);
    }
    result.recentOrders = recentOrders();
    return result;
}

// Nothing ties `amount` to the two deltas: the caller passes all three and gives a debit its minus
// sign.
inline SelvaneMovement movement(qint64 id, const QString &label, double amount, const QString &status,
                                QDateTime created, const QString &place = u"Chez Tantie Awa · Plateau"_s,
                                const QString &author = {}, const QString &authorPhone = {},
                                double availableDelta = 0, double reservedDelta = 0)
{
    SelvaneMovement result;
    result.id = id;
    result.selvaneName = place;
    result.label = label;
    result.amount = amount;
    result.status = status;
    result.createdAt = created;
    result.authorName = author;
    result.authorPhone = authorPhone;
    result.availableDelta = availableDelta;
    result.reservedDelta = reservedDelta;
    return result;
}

inline SelvaneCashout cashout(qint64 id, double amount, const QString &method, const QString &status,
                              QDateTime created, std::optional<QDateTime> updated = std::nullopt,
                              const QString &phone = u"+225 07 48 21 93 10"_s,
                              const QString &author = u"Awa Koné"_s,
                              const QString &authorPhone = u"+225 07 48 21 93 10"_s,
                              const QString &place = u"Maquis Le Baobab"_s)
{
    SelvaneCashout result;
    result.id = id;
    result.selvaneName = place;
    result.amount = amount;
    result.method = method;
    result.phone = phone;
    result.status = status;
    result.createdAt = created;
    result.authorName = author;
    result.authorPhone = authorPhone;
    result.updatedAt = updated;
    return result;
}

// The latest `count` wallet movements, newest first, ids counting down from 5230: delivered orders
// credited and now and then a cash-out debited.
inline QList<SelvaneMovement> movements(int count)
{
    const QList<QString> places = {u"Chez Tantie Awa · Plateau"_s, u"Maquis Le Baobab"_s,
                                   u"Dibiterie Keur Serigne"_s};
    QList<SelvaneMovement> result;
    for (int index = 0; index < count; ++index) {
        // Three movements share a day, at 20, 16 and 12 hours: index 4 falls on the 27th at 16:19.
        // The day reaches 1 at index 81, so dates are valid for up to 84 movements.
        const QDateTime created = at(28 - index / 3, 20 - (index % 3) * 4, 15 + index % 40);
        const QString &place = places.at(index % places.size());
        // One movement in four is a cash-out, from index 2 on. That first one is pending, so its
        // 50000 leaves the available balance and enters the reserved one; at index 6, 60000 is
        // confirmed and the reserved delta is 0.
        if (index % 4 == 2) {
            const double amount = 45000 + index * 2500;
            result.append(movement(5230 - index,
                                   index % 8 == 2 ? u"Retrait Wave"_s : u"Retrait Orange Money"_s, -amount,
                                   index < 4 ? u"pending"_s : u"confirmed"_s, created, place, u"Awa Koné"_s,
                                   u"+225 07 48 21 93 10"_s, -amount, index < 4 ? amount : 0));
        } else {
            const double amount = 6160 + index * 830;
            // Index 1 becomes id 5229, order 10479 and a credit of 6990.
            result.append(movement(5230 - index, u"Commande #QN-%1 livrée"_s.arg(10480 - index), amount,
                                   u"confirmed"_s, created, place, u"Quenordis"_s, QString(), amount, 0));
        }
    }
    return result;
}

// The latest `count` cash-outs, newest first, ids counting down from 812.
inline QList<SelvaneCashout> cashouts(int count)
{
    const QList<QString> statuses = {u"pending"_s, u"processing"_s, u"paid"_s, u"review_required"_s,
                                     u"paid"_s,    u"failed"_s,     u"paid"_s, u"rejected"_s};
    QList<SelvaneCashout> result;
    for (int index = 0; index < count; ++index) {
        const QString &status = statuses.at(index % statuses.size());
        // The product is taken before the remainder, so days run 27, 25 and so on down to 3, then
        // begin again at 27: dates keep falling for up to 13 rows.
        const QDateTime created = at(27 - index * 2 % 26, 10 + index % 8, 5 * (index % 12));
        std::optional<QDateTime> updated;
        // A pending cash-out has no update time. The others get one 2 to 6 hours after creation:
        // index 1, made at 11:05, is updated at 14:05.
        if (status != u"pending")
            updated = created.addSecs(3600 * (2 + index % 5));
        result.append(cashout(812 - index, 45000 + index * 12500,
                              index % 3 == 1 ? u"orange_money"_s : u"wave"_s, status, created, updated));
    }
    return result;
}

// Balances and totals are fixed numbers, not sums of the lists, so other counts change only the
// rows.
inline SelvaneFinances finances(int movementCount = 13, int cashoutCount = 7)
{
    SelvaneFinances result;
    result.canViewFinances = true;
    result.availableBalance = 1284500;
    result.pendingBalance = 236750;
    result.reservedBalance = 95000;
    result.totalSales = 18452300;
    result.totalCashouts = 14870000;
    result.monthRevenue = 2318600;
    result.movements = movements(movementCount);
    result.cashouts = cashouts(cashoutCount);
    return result;
}

} // namespace fixtures
