// The new-order road of SelvaneShell: realtime events, announcements and the order details dialog.

#include "pages/shell/selvane_shell.h"

#include "data/selvane_order_alert.h"
#include "data/selvane_realtime.h"
#include "pages/shell/connection_indicator.h"
#include "pages/shell/new_order_notice.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/pending_order_count.h"
#include "pages/shell/realtime_watch.h"
#include "pages/shell/top_bar.h"
#include "platform/selvane_window_controller.h"
#include "widgets/next_frame.h"
#include "widgets/overlay_dialog.h"

#include <QCoroSignal>

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The dashboard, announcing its recent pending orders before anyone else sees it.
QCoro::Task<SelvaneDashboard> dashboardThenAnnounce(QCoro::Task<SelvaneDashboard> request,
                                                    QPointer<SelvaneShell> shell)
{
    SelvaneDashboard dashboard = co_await std::move(request);
    if (shell && shell->isShown())
        shell->announcePendingOrder(dashboard.recentOrders);
    co_return dashboard;
}

// The orders waiting for validation that the dashboard's few recent orders leave out, announced once the
// dashboard has had its turn (whatever its outcome), so that the newest order opens first and the others
// follow through the one queued slot. A failed lookup announces nothing.
QCoro::Task<> announceWaitingAfter(QCoro::Task<SelvaneOrderPage> waiting,
                                   PendingResult<SelvaneDashboard> dashboard, QPointer<SelvaneShell> shell)
{
    std::optional<SelvaneOrderPage> page;
    try {
        page.emplace(co_await std::move(waiting));
    } catch (...) {
        co_return;
    }
    if (dashboard.isLoading())
        co_await qCoro(dashboard.state(), &PendingResultState::finished);
    if (shell && shell->isShown())
        shell->announcePendingOrder(page->orders);
}

} // namespace

OrderDetailsDialog *SelvaneShell::orderDialog() const
{
    return m_dialog;
}

void SelvaneShell::handleRealtimeEvent(const SelvaneRealtimeEvent &event)
{
    if (!m_shown)
        return;
    if (event.type() == SelvaneRealtimeEventType::newOrder) {
        const std::optional<qint64> deliveryId = event.deliveryId();
        showBottomMessage(deliveryId
                              ? u"Nouvelle commande #QNT-"_s + QString::number(*deliveryId) + u" reçue"_s
                              : u"Nouvelle commande reçue"_s,
                          kNewOrderMessageMs);
    }
    // A burst of events gives one reload, after the last one. Precise: a coarse timer may fire up to 5 %
    // early or late, a delay felt on the way to the ringing alert.
    m_refreshDebounce.setTimerType(Qt::PreciseTimer);
    m_refreshDebounce.start();
}

void SelvaneShell::reloadAllAfterRealtimeEvents()
{
    if (!m_shown)
        return;
    m_dashboardResult = requestDashboard(true);
    m_ordersResult = requestOrders();
    m_financesResult = requestFinances();
    m_establishmentsResult = requestEstablishments();
    rebuild();
}

PendingResult<SelvaneDashboard> SelvaneShell::announcingDashboard()
{
    // Both requests leave now, side by side.
    PendingResult<SelvaneDashboard> dashboard(dashboardThenAnnounce(guarded(m_api.dashboard(token())), this));
    announceWaitingAfter(
        PendingOrderCount::countWaiting(
            guarded(m_api.orders(token(), 1, kWaitingOrdersPageSize, u"in_progress"_s, QString())),
            m_pendingCount),
        dashboard, this);
    return dashboard;
}

void SelvaneShell::watchRealtime()
{
    m_realtimeWatch = new RealtimeWatch(m_realtime, token(), this);
    ConnectionIndicator *indicator = m_topBar->connectionIndicator();
    indicator->setHealth(m_realtimeWatch->health());
    connect(m_realtimeWatch, &RealtimeWatch::healthChanged, indicator, &ConnectionIndicator::setHealth);
    connect(m_realtimeWatch, &RealtimeWatch::catchUpDue, this, &SelvaneShell::catchUpWithOrders);
    connect(m_realtimeWatch, &RealtimeWatch::resyncDue, this,
            [this] { handleRealtimeEvent(SelvaneRealtimeEvent::resync()); });
}

void SelvaneShell::catchUpWithOrders()
{
    // Without live events, only a reload can find a new order.
    if (!m_shown)
        return;
    m_dashboardResult = requestDashboard(true);
    rebuild();
}

void SelvaneShell::refuseSession()
{
    if (!m_shown || m_sessionRefused)
        return;
    m_sessionRefused = true;
    // Later: the root replaces the shell, which must not happen inside one of its own requests.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_shown)
                Q_EMIT sessionRefused();
        },
        Qt::QueuedConnection);
}

void SelvaneShell::announcePendingOrder(const QList<SelvaneOrder> &orders)
{
    QList<SelvaneOrder> fresh;
    for (const SelvaneOrder &order : orders) {
        if (order.isPendingValidation() && !m_announcedOrderIds.contains(order.id))
            fresh.append(order);
    }
    if (fresh.isEmpty())
        return;
    // All of them count as announced; only the first opens, the others are seen in the lists.
    for (const SelvaneOrder &order : std::as_const(fresh))
        m_announcedOrderIds.insert(order.id);
    announceAfterNextFrame(fresh.first(), true);
}

void SelvaneShell::announceAfterNextFrame(const SelvaneOrder &order, bool ringUntilDismissed)
{
    // One wait for all the alerts asked before the frame, so they open in the order asked: the first
    // gets the dialog, the next ones the queued slot.
    m_alertsAfterFrame.append({order, ringUntilDismissed});
    if (m_alertsAfterFrame.size() > 1)
        return;
    afterNextFrame(this, [this] {
        const auto alerts = std::exchange(m_alertsAfterFrame, {});
        for (const auto &[alert, rings] : alerts) {
            if (m_shown)
                showOrderDetails(alert, true, rings);
        }
    });
}

QCoro::Task<> SelvaneShell::showOrderDetails(SelvaneOrder order, bool isAlert, bool ringUntilDismissed)
{
    if (!m_shown)
        co_return;
    if (m_dialogOpen) {
        // One slot: a later alert replaces an earlier one, and a ringing one keeps the slot ringing.
        if (isAlert) {
            m_queuedAlertOrder = order;
            m_queuedAlertRings = m_queuedAlertRings || ringUntilDismissed;
        }
        co_return;
    }
    m_dialogOpen = true;

    const QPointer<SelvaneShell> self(this);
    const QPointer<SelvaneOrderAlert> alert(m_orderAlert);
    std::exception_ptr failure;
    try {
        if (isAlert) {
            // Before the window is brought forward: the desktop may refuse to raise it.
            noticeNewOrderIfUnseen(this, m_windowController, order);
            try {
                co_await m_windowController.show();
            } catch (...) {
                // A window that cannot come to the front must not keep the order from being seen.
            }
        }
        if (ringUntilDismissed && alert)
            co_await alert->startLoop();
        if (self && self->m_shown)
            co_await self->runOrderDialog(order, isAlert);
    } catch (...) {
        failure = std::current_exception();
    }

    // Only the dialog that started the ringing stops it.
    if (ringUntilDismissed && alert)
        co_await alert->stop();
    if (self) {
        self->m_dialogOpen = false;
        self->m_heapTrim.soon();
        const std::optional<SelvaneOrder> queued = std::exchange(self->m_queuedAlertOrder, std::nullopt);
        const bool queuedRings = std::exchange(self->m_queuedAlertRings, false);
        if (self->m_shown && queued)
            self->announceAfterNextFrame(*queued, queuedRings);
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SelvaneShell::runOrderDialog(const SelvaneOrder &order, bool isAlert)
{
    OrderValidator validator;
    if (order.isPendingValidation()) {
        validator = [this, validate = orderValidator(m_api, token(), order),
                     self = QPointer<SelvaneShell>(this)](int minutes) -> QCoro::Task<void> {
            // The shell may be gone by now: nothing but `self` is touched then.
            if (!self)
                return validate(minutes);
            return guarded(validate(minutes));
        };
    }
    // Modal over the whole frame behind the alert barrier; only the dialog's own controls close it.
    OrderDetailsDialog *details = OrderDetailsDialog::present(this, order, isAlert, std::move(validator));
    OverlayDialog *overlay = OverlayDialog::of(details);
    m_pendingCount->watch(details);
    connect(details, &OrderDetailsDialog::validated, this, &SelvaneShell::handleOrderValidated);
    m_dialog = details;
    m_overlay = overlay;
    // Resumes on a later turn once it has closed, also when it goes away with the window.
    co_await overlay->exec();
}

void SelvaneShell::handleOrderValidated()
{
    if (!m_shown)
        return;
    m_dashboardResult = requestDashboard(false);
    m_ordersResult = requestOrders();
    rebuild();
    showBottomMessage(u"Commande validée et mise en préparation."_s, kValidatedMessageMs);
}
