/*
 * Counts the orders waiting for validation, tracks since when the oldest has waited, and puts both
 * into words. follow and countWaiting feed lists of orders to takeOrders, which marks each one
 * waiting or settled, while markValidated settles a single order directly. Both then call recount,
 * which alone updates the totals and emits their signals. An order held in m_settled is not
 * counted again, even if a late list still shows it waiting.
 */
#include "portal/pending_order_count.h"

#include "data/selvane_coercions.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString pendingOrdersText(int count)
{
    if (count <= 0)
        return {};
    return count == 1 ? u"1 commande à valider"_s : u"%1 commandes à valider"_s.arg(count);
}

QString oldestWaitingText(int count, std::chrono::seconds age)
{
    using namespace std::chrono;
    if (count <= 0)
        return {};
    const QString lead = count == 1 ? u"en attente depuis"_s : u"la plus ancienne attend depuis"_s;
    // A clock behind the backend's makes a fresh order look younger than nothing.
    const auto waited = duration_cast<minutes>(std::max(age, seconds::zero()));
    if (waited < minutes(1))
        return lead + u" moins d’une minute"_s;
    if (waited < hours(1))
        return lead + u" %1 min"_s.arg(waited.count());
    // Remainders are dropped and minutes padded to two digits: 3725 s is 62 min, shown as "1 h
    // 02".
    if (waited < hours(24))
        return lead + u" %1 h %2"_s.arg(duration_cast<hours>(waited).count())
                          .arg(waited.count() % 60, 2, 10, QLatin1Char('0'));
    // Only whole days show from 24 h on, so 47 h reads "1 j".
    return lead + u" %1 j"_s.arg(duration_cast<days>(waited).count());
}

PendingOrderCount::PendingOrderCount(QObject *parent)
    : QObject(parent)
{}

void PendingOrderCount::takeOrders(const QList<SelvaneOrder> &orders)
{
    for (const SelvaneOrder &order : orders) {
        if (!order.isPendingValidation())
            settle(order.id);
        else if (!m_settled.contains(order.id))
            wait(order);
    }
    recount();
}

void PendingOrderCount::markValidated(qint64 orderId, int preparationMinutes)
{
    settle(orderId);
    m_validatedMinutes.insert(orderId, preparationMinutes);
    // Once the map outgrows this capacity, the minutes of orders that m_settled no longer holds
    // are dropped.
    if (m_validatedMinutes.size() > RecentIds::kCapacity)
        m_validatedMinutes.removeIf(
            [this](QHash<qint64, int>::iterator entry) { return !m_settled.contains(entry.key()); });
    recount();
}

std::optional<int> PendingOrderCount::validatedMinutes(qint64 orderId) const
{
    const auto found = m_validatedMinutes.constFind(orderId);
    return found == m_validatedMinutes.cend() ? std::nullopt : std::optional<int>(*found);
}

void PendingOrderCount::wait(const SelvaneOrder &order)
{
    m_waiting.insert(order.id);
    // An order dated selvaneEpoch() counts as waiting from when it was first seen here, and later
    // lists with that date do not move the start. Any other date replaces what was stored.
    if (order.createdAt != selvaneEpoch())
        m_waitingSince.insert(order.id, order.createdAt);
    else if (!m_waitingSince.contains(order.id))
        m_waitingSince.insert(order.id, QDateTime::currentDateTimeUtc());
}

void PendingOrderCount::settle(qint64 orderId)
{
    m_settled.insert(orderId);
    m_waiting.remove(orderId);
}

void PendingOrderCount::recount()
{
    // settle leaves the times alone, so those of orders no longer waiting must go before the
    // minimum is taken.
    m_waitingSince.removeIf(
        [this](QHash<qint64, QDateTime>::iterator entry) { return !m_waiting.contains(entry.key()); });
    // QHash iterators yield values, so this compares times. With none left, the oldest time is an
    // invalid QDateTime.
    const auto oldest = std::min_element(m_waitingSince.cbegin(), m_waitingSince.cend());
    const QDateTime oldestSince = oldest == m_waitingSince.cend() ? QDateTime() : *oldest;
    const int count = int(m_waiting.size());
    const bool countMoved = count != m_count;
    const bool oldestMoved = oldestSince != m_oldestSince;
    // Both fields are stored before either signal, so a slot that reads this object back finds
    // them already in step.
    m_count = count;
    m_oldestSince = oldestSince;
    if (countMoved)
        Q_EMIT countChanged(count);
    if (oldestMoved)
        Q_EMIT oldestWaitingSinceChanged(oldestSince);
}

void PendingOrderCount::follow(const PendingResult<SelvaneDashboard> &dashboard,
                               const PendingResult<SelvaneOrderPage> &orders)
{
    // The followed results are held, so that a new result can never share the address of an old one.
    if (dashboard.state() && dashboard.state() != m_dashboard.state()) {
        m_dashboard = dashboard;
        auto take = [this, state = dashboard.state()] {
            // A newer dashboard replaced this one meanwhile: its answer is the one that counts.
            if (state == m_dashboard.state() && m_dashboard.isReady())
                takeOrders(m_dashboard.value().recentOrders);
        };
        // A result that is no longer loading is taken at once instead of waiting for its signal.
        if (dashboard.isLoading())
            connect(dashboard.state(), &PendingResultState::finished, this, take);
        else
            take();
    }
    // Compared separately from the dashboard, so replacing one source does not take the other's
    // orders again.
    if (orders.state() && orders.state() != m_orders.state()) {
        m_orders = orders;
        auto take = [this, state = orders.state()] {
            if (state == m_orders.state() && m_orders.isReady())
                takeOrders(m_orders.value().orders);
        };
        if (orders.isLoading())
            connect(orders.state(), &PendingResultState::finished, this, take);
        else
            take();
    }
}

QCoro::Task<SelvaneOrderPage> PendingOrderCount::countWaiting(QCoro::Task<SelvaneOrderPage> request,
                                                              QPointer<PendingOrderCount> counter)
{
    SelvaneOrderPage page = co_await std::move(request);
    // The counter may be destroyed during the wait, which turns the QPointer null; the page is
    // returned all the same. If the request throws, the exception passes through and nothing is
    // counted.
    if (counter)
        counter->takeOrders(page.orders);
    co_return page;
}
