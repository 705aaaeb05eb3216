/*
 * Turns navigation, searches, realtime events and timer ticks into backend requests, and replaces
 * the stored result that each one belongs to. The pending result is stored before changed() is
 * emitted, so listeners and the waiting count find the new one. Dashboards and newest-order
 * look-ups also run through coroutines that hand their orders to the announcer, and a scheduled
 * dashboard reports its end to the reload schedule. Realtime events load nothing themselves: they
 * pass a debounce, then the schedule, which calls back into reloadAll(). m_active turns false
 * once, in stop(), and what arrives later is dropped.
 */
#include "portal/portal_state.h"

#include "data/selvane_logging.h"
#include "data/selvane_realtime.h"
#include "data/task_deadline.h"
#include "portal/order_announcer.h"
#include "portal/pending_order_count.h"
#include "portal/realtime_watch.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The client and the token are copies: the request outlives the state that sent it.
QCoro::Task<> sendValidation(SelvaneApi api, QString token, qint64 deliveryId, qint64 selvaneId, int minutes)
{
    // Awaited here rather than handed back as the inner task: this coroutine's frame owns the
    // copies, and must live until the reply.
    co_await api.validateOrder(token, deliveryId, selvaneId, minutes);
}

QCoro::Task<> sendProfile(SelvaneApi api, QString token, QString name, QString email, QString zone)
{
    co_await api.updateProfile(token, name, email, zone);
}

QCoro::Task<SelvaneOrderPage> sendOrdersRequest(SelvaneApi api, QString token, qint64 page, int pageSize,
                                                QString status, QString query)
{
    co_return co_await api.orders(token, page, pageSize, status, query);
}

} // namespace

PortalState::PortalState(SelvaneApi &api, QString token, SelvaneRealtimeService *realtime,
                         ReloadTimings reloadTimings, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_token(std::move(token))
    , m_realtime(realtime)
    , m_reloads(new ReloadSchedule(reloadTimings, this))
    , m_announcer(new OrderAnnouncer(this))
    , m_pendingCount(new PendingOrderCount(this))
{
    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(kSearchDelayMs);
    // The text was already stored by search(). The delayed part returns to page 1, because the
    // page reached under the former query may not exist for the new one.
    connect(&m_searchDebounce, &QTimer::timeout, this, [this] {
        if (!m_active)
            return;
        m_page = Page::Orders;
        m_orderPage = 1;
        m_ordersResult = requestOrders();
        Q_EMIT changed();
    });
    m_refreshDebounce.setSingleShot(true);
    // Precise: a coarse timer may fire up to 5 % early or late, a delay felt on the way to the alert.
    m_refreshDebounce.setTimerType(Qt::PreciseTimer);
    connect(&m_refreshDebounce, &QTimer::timeout, m_reloads, &ReloadSchedule::request);
    connect(m_reloads, &ReloadSchedule::reloadDue, this, &PortalState::reloadAll);
    connect(m_reloads, &ReloadSchedule::lookUpDue, this, [this] {
        // A look-up still out (a slow backend) is not doubled.
        if (m_lookUpsInFlight == 0)
            lookUpNewestOrders(false);
    });
    m_reconnectDebounce.setSingleShot(true);
    m_reconnectDebounce.setInterval(kReconnectQuietMs);
    // The service is borrowed and may be gone when the delay ends, so the guarded pointer is
    // tested here and not only in reconnectRealtime().
    connect(&m_reconnectDebounce, &QTimer::timeout, this, [this] {
        if (m_active && m_realtime)
            m_realtime->reconnectNow();
    });
    // Unlike the tick above, this look-up leaves even while another is out: the next alert waits
    // for it.
    connect(m_announcer, &OrderAnnouncer::lookUpWanted, this, [this] { lookUpNewestOrders(true); });
    // The count follows every result the pages are given.
    connect(this, &PortalState::changed, this,
            [this] { m_pendingCount->follow(m_dashboardResult, m_ordersResult); });
}

PortalState::~PortalState()
{
    stop();
}

void PortalState::start()
{
    m_reloads->request();
    if (m_realtime) {
        // Subscribed before connect(), so that nothing the service emits while connecting is
        // missed. The handle lets stop() cut exactly this link.
        m_realtimeSubscription =
            connect(m_realtime, &SelvaneRealtimeService::events, this, &PortalState::handleRealtimeEvent);
        m_realtime->connect(m_token);
        m_realtimeWatch = new RealtimeWatch(m_realtime, m_token, this);
        connect(m_realtimeWatch, &RealtimeWatch::catchUpDue, this, &PortalState::catchUpWithOrders);
        connect(m_realtimeWatch, &RealtimeWatch::resyncDue, this,
                [this] { handleRealtimeEvent(SelvaneRealtimeEvent::resync()); });
        connect(m_realtimeWatch, &RealtimeWatch::healthChanged, m_reloads,
                [this](const RealtimeHealth &health) {
                    m_reloads->setConnected(health.state == RealtimeHealth::State::Connected);
                });
        // The watch reads the connection in its own constructor, before healthChanged is linked
        // above, so its first state has to be passed on by hand.
        m_reloads->setConnected(m_realtimeWatch->health().state == RealtimeHealth::State::Connected);
    }
    Q_EMIT changed();
}

void PortalState::stop()
{
    if (!m_active)
        return;
    // Cleared before the timers and the service are stopped, so a signal they send on the way
    // finds the state inactive. Requests already out are not cancelled: their answers still
    // arrive, but no longer reach the announcer. The check above lets the destructor call this
    // again after an explicit stop().
    m_active = false;
    m_searchDebounce.stop();
    m_refreshDebounce.stop();
    m_reconnectDebounce.stop();
    m_reloads->stop();
    disconnect(m_realtimeSubscription);
    if (m_realtimeWatch)
        m_realtimeWatch->stop();
    if (m_realtime)
        m_realtime->disconnect();
}

const PendingResultState *PortalState::resultOfPage(Page page) const
{
    // The default covers Dashboard and Profile: the profile has no request of its own and reads
    // the dashboard's result, as in refreshCurrentPage().
    switch (page) {
    case Page::Orders:
        return m_ordersResult.state();
    case Page::Finances:
        return m_financesResult.state();
    case Page::Establishments:
        return m_establishmentsResult.state();
    default:
        return m_dashboardResult.state();
    }
}

void PortalState::selectPage(Page page)
{
    if (!m_active)
        return;
    m_page = page;
    Q_EMIT changed();
}

void PortalState::refreshCurrentPage()
{
    if (!m_active)
        return;
    switch (m_page) {
    case Page::Dashboard:
    case Page::Profile:
        // Not ScheduledReload: the schedule did not ask for this load, and must not be told that
        // one of its own has ended.
        m_dashboardResult = requestDashboard(DashboardUse::LookUpNewest);
        break;
    case Page::Orders:
        m_ordersResult = requestOrders();
        break;
    case Page::Finances:
        m_financesResult = requestFinances();
        break;
    case Page::Establishments:
        m_establishmentsResult = requestEstablishments();
        break;
    }
    Q_EMIT changed();
}

void PortalState::search(const QString &text)
{
    if (!m_active)
        return;
    // The query is kept at once, so a reload started before the delay ends already uses it.
    m_orderQuery = text;
    // Starting a running timer begins the delay again: keystrokes at 0, 200 and 350 ms send one
    // request, at 750 ms.
    m_searchDebounce.start();
}

void PortalState::setOrderStatus(const QString &status)
{
    if (!m_active)
        return;
    // The same status again is not ignored, unlike the same page or page size: it reloads from
    // page 1.
    m_orderStatus = status;
    m_orderPage = 1;
    m_ordersResult = requestOrders();
    Q_EMIT changed();
}

void PortalState::setOrderPage(qint64 page)
{
    // Pages count from 1. The last page is not checked here, and asking for the current page loads
    // nothing; refreshCurrentPage() does that.
    if (!m_active || page < 1 || page == m_orderPage)
        return;
    m_orderPage = page;
    m_ordersResult = requestOrders();
    Q_EMIT changed();
}

void PortalState::setOrderPageSize(int pageSize)
{
    if (!m_active || pageSize == m_orderPageSize)
        return;
    m_orderPageSize = pageSize;
    // A page number means something only for one size: the 31st order is on page 4 by tens, but on
    // page 2 by twenty-fives.
    m_orderPage = 1;
    m_ordersResult = requestOrders();
    Q_EMIT changed();
}

// The announcer's epoch is read as the request leaves and travels with it, so takeOrders() learns
// when the orders were asked for, not when they came. The announcing coroutine wraps the guarded
// request, so the stored result completes only after the announcer has had the orders.
PendingResult<SelvaneDashboard> PortalState::requestDashboard(DashboardUse use)
{
    // Both requests leave now, side by side: the recent orders hold only the newest few. The dashboard's
    // own waiting orders do not wait for the look-up.
    PendingResult<SelvaneDashboard> dashboard(announceDashboard(guarded(m_api.dashboard(m_token)), this,
                                                                m_announcer->answerEpoch(),
                                                                use == DashboardUse::ScheduledReload));
    if (use != DashboardUse::Plain)
        lookUpNewestOrders(false);
    return dashboard;
}

// Static with a guarded pointer, because the answer may come after the state is deleted; the
// pointer is tested again after the wait. With `scheduled`, the schedule hears of the end on
// success and on failure, even after stop(), while the announcer is fed only by an active state.
QCoro::Task<SelvaneDashboard> PortalState::announceDashboard(QCoro::Task<SelvaneDashboard> request,
                                                             QPointer<PortalState> state, quint64 askedAt,
                                                             bool scheduled)
{
    std::optional<SelvaneDashboard> dashboard;
    try {
        dashboard.emplace(co_await std::move(request));
    } catch (...) {
        if (scheduled && state)
            state->m_reloads->settled(false);
        // Passed on, so that the stored result, and the page built from it, get the failure too.
        throw;
    }
    // Its recent orders reach the announcer before anyone else sees them.
    if (state && state->isActive())
        state->m_announcer->takeOrders(dashboard->recentOrders, askedAt);
    if (scheduled && state)
        state->m_reloads->settled(true);
    co_return std::move(*dashboard);
}

PendingResult<SelvaneOrderPage> PortalState::requestOrders()
{
    return PendingResult<SelvaneOrderPage>(
        guarded(m_api.orders(m_token, m_orderPage, m_orderPageSize, m_orderStatus, m_orderQuery)));
}

PendingResult<SelvaneFinances> PortalState::requestFinances()
{
    return PendingResult<SelvaneFinances>(guarded(m_api.finances(m_token)));
}

PendingResult<QList<SelvaneEstablishment>> PortalState::requestEstablishments()
{
    return PendingResult<QList<SelvaneEstablishment>>(guarded(m_api.establishments(m_token)));
}

// The request is wrapped from the inside out: session check, time limit, then count. A look-up
// that exceeds the limit therefore throws before anything is counted, and an answered one is
// counted before announceNewest() receives it.
void PortalState::lookUpNewestOrders(bool holdsNextAlert)
{
    if (!m_active)
        return;
    // Every status: what a backend lists under "in_progress" is its own reading, and may leave out the
    // orders still waiting for validation.
    QCoro::Task<SelvaneOrderPage> lookUp = PendingOrderCount::countWaiting(
        withinDeadline(guarded(m_api.orders(m_token, 1, kNewestOrdersPageSize, u"all"_s, QString())),
                       kLookUpTimeLimit, [] { return SelvaneApiException::timedOut(); }),
        m_pendingCount);
    std::optional<int> generation;
    if (holdsNextAlert) {
        // Told before announceNewest() runs, so that lookUpEnded() cannot come ahead of its start.
        m_announcer->lookUpStarted();
        // With look-ups 1 and 2 both out, the end of 1 finds 2 as the latest and leaves the alert
        // held; the end of 2 releases it. Look-ups that hold nothing carry no number and leave the
        // count alone.
        generation = ++m_lookUpGeneration;
    }
    // The returned task is dropped on purpose: a QCoro coroutine runs on without it, and a failed
    // look-up is caught and logged inside.
    announceNewest(std::move(lookUp), generation, m_announcer->answerEpoch());
}

QCoro::Task<> PortalState::announceNewest(QCoro::Task<SelvaneOrderPage> lookUp, std::optional<int> generation,
                                          quint64 askedAt)
{
    // The state may be deleted during the wait, so everything after it goes through this pointer
    // instead of `this`.
    const QPointer<PortalState> self(this);
    ++m_lookUpsInFlight;
    std::optional<SelvaneOrderPage> page;
    std::exception_ptr failure;
    try {
        page.emplace(co_await std::move(lookUp));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Taken back on success and failure alike, before the check of m_active: a count left too high
    // would silence the look-ups of the schedule for good.
    --self->m_lookUpsInFlight;
    if (!self->m_active)
        co_return;
    if (failure) {
        if (const std::optional<QString> line =
                self->m_lookUpFailures.admit(u"Recherche des commandes en attente impossible : "_s +
                                             failureText(failure, u"erreur interne"_s)))
            qCWarning(lcSession).noquote() << *line;
    } else {
        self->m_lookUpFailures.reset();
    }
    if (page) {
        // The announcer reads the orders before the page is moved away. A failed look-up skips
        // this block, so newestOrders() keeps the last answer.
        self->m_announcer->takeOrders(page->orders, askedAt);
        self->m_newestOrders = std::move(page);
        Q_EMIT self->newestOrdersChanged();
    }
    // Only the latest look-up that holds the next alert lets it go.
    if (generation && *generation == self->m_lookUpGeneration)
        self->m_announcer->lookUpEnded();
}

QCoro::Task<> PortalState::validateOrder(const SelvaneOrder &order, int preparationMinutes)
{
    // The order is read only during this call and its ids are passed by value, so the caller's
    // reference need not outlive it.
    return guarded(sendValidation(m_api, m_token, order.id, order.foodSelvaneId, preparationMinutes));
}

QCoro::Task<> PortalState::saveProfile(const QString &name, const QString &email, const QString &zone)
{
    return guarded(sendProfile(m_api, m_token, name, email, zone));
}

QCoro::Task<SelvaneOrderPage> PortalState::fetchOrders(const QString &status, const QString &query,
                                                       qint64 page, int pageSize)
{
    // Leaves the stored order page and query untouched and emits no changed(), so an export can
    // walk through pages without moving the screen.
    return guarded(sendOrdersRequest(m_api, m_token, page, pageSize, status, query));
}

void PortalState::handleRealtimeEvent(const SelvaneRealtimeEvent &event)
{
    if (!m_active)
        return;
    if (event.type() == SelvaneRealtimeEventType::NewOrder) {
        // Each new-order event gets its message at once, while the reload below is shared by the
        // burst. Delivery 42 reads "Nouvelle commande #QNT-42 reçue"; without an id the number is
        // left out.
        const std::optional<qint64> deliveryId = event.deliveryId();
        Q_EMIT messageDue(deliveryId
                              ? u"Nouvelle commande #QNT-"_s + QString::number(*deliveryId) + u" reçue"_s
                              : u"Nouvelle commande reçue"_s,
                          kNewOrderMessageDuration);
    }
    // A burst of events gives one reload, after the last one; a stream that never pauses still reloads
    // once the first event not yet served has waited for the ceiling.
    if (!m_refreshDebounce.isActive())
        m_reloadCeiling.setRemainingTime(kRealtimeReloadCeilingMs, Qt::PreciseTimer);
    // With events every 100 ms from 0, the one at 1700 ms still gets the full 250 ms, but the one
    // at 1800 ms gets 200 and the one at 1900 ms gets 100, so the reload is asked for at 2000 ms.
    // An expired ceiling gives 0, which fires on the next turn of the event loop.
    m_refreshDebounce.start(int(std::min<qint64>(kRealtimeReloadDelayMs, m_reloadCeiling.remainingTime())));
}

void PortalState::requestAll()
{
    // Only the dashboard reports to the schedule; a failure of the other three requests stays in
    // their own results.
    m_dashboardResult = requestDashboard(DashboardUse::ScheduledReload);
    m_ordersResult = requestOrders();
    m_financesResult = requestFinances();
    m_establishmentsResult = requestEstablishments();
}

void PortalState::reloadAll()
{
    if (!m_active)
        return;
    requestAll();
    Q_EMIT changed();
}

void PortalState::handleOrderValidated()
{
    if (!m_active)
        return;
    // Sent directly, beside any scheduled reload that may be out; the result stored last is the
    // one shown.
    m_dashboardResult = requestDashboard();
    m_ordersResult = requestOrders();
    Q_EMIT changed();
    Q_EMIT messageDue(u"Commande validée et mise en préparation."_s, kValidatedMessageDuration);
}

void PortalState::reloadDashboard()
{
    if (!m_active)
        return;
    m_dashboardResult = requestDashboard();
    Q_EMIT changed();
}

void PortalState::reconnectRealtime()
{
    if (m_active && m_realtime)
        m_reconnectDebounce.start();
}

void PortalState::catchUpWithOrders()
{
    // Without live events, only a reload can find a new order.
    if (!m_active)
        return;
    m_dashboardResult = requestDashboard(DashboardUse::LookUpNewest);
    Q_EMIT changed();
}

void PortalState::refuseSession()
{
    if (!m_active || m_sessionRefused)
        return;
    // Set before the queued call: when the four requests of one reload are all refused, only the
    // first gets past the check above. The queued part tests m_active again, as stop() may come in
    // between.
    m_sessionRefused = true;
    // Later: the root replaces the shell, which must not happen inside one of its own requests.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_active)
                Q_EMIT sessionRefused();
        },
        Qt::QueuedConnection);
}
