// The new-order road of SelvaneShell: realtime events, announcements and the order details dialog.

#include "pages/shell/selvane_shell.h"

#include "data/selvane_order_alert.h"
#include "pages/shell/order_details_dialog.h"
#include "platform/selvane_window_controller.h"
#include "widgets/next_frame.h"
#include "widgets/overlay_dialog.h"

#include <exception>

using namespace Qt::StringLiterals;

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
    // A burst of events gives one reload, after the last one.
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
    afterNextFrame(this, [this, order, ringUntilDismissed] {
        if (m_shown)
            showOrderDetails(order, true, ringUntilDismissed);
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
    auto *details = new OrderDetailsDialog(order, isAlert,
                                           order.isPendingValidation() ? orderValidator(m_api, token(), order)
                                                                       : OrderValidator());
    connect(details, &OrderDetailsDialog::validated, this, &SelvaneShell::handleOrderValidated);
    // Modal over the whole frame behind the alert barrier; only the dialog's own controls close it.
    OverlayDialog *overlay = OrderDetailsDialog::present(this, details);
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
