#include "portal/pending_order_count.h"

using namespace Qt::StringLiterals;

QString pendingOrdersText(int count)
{
    if (count <= 0)
        return {};
    return count == 1 ? u"1 commande à valider"_s : u"%1 commandes à valider"_s.arg(count);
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
            m_waiting.insert(order.id);
    }
    recount();
}

void PendingOrderCount::markValidated(qint64 orderId, int preparationMinutes)
{
    settle(orderId);
    m_validatedMinutes.insert(orderId, preparationMinutes);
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

void PendingOrderCount::settle(qint64 orderId)
{
    m_settled.insert(orderId);
    m_waiting.remove(orderId);
}

void PendingOrderCount::recount()
{
    const int count = int(m_waiting.size());
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT countChanged(count);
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
        if (dashboard.isLoading())
            connect(dashboard.state(), &PendingResultState::finished, this, take);
        else
            take();
    }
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
    if (counter)
        counter->takeOrders(page.orders);
    co_return page;
}
