// The new-order road of SelvaneShell: the connection indicator, and the alerts the announcer asks for.

#include "pages/shell/selvane_shell.h"

#include "data/selvane_order_alert.h"
#include "pages/shell/audio_output_warning.h"
#include "pages/shell/connection_indicator.h"
#include "pages/shell/new_order_notice.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/top_bar.h"
#include "platform/selvane_window_controller.h"
#include "portal/order_announcer.h"
#include "portal/pending_order_count.h"
#include "portal/realtime_watch.h"
#include "portal/waiting_order_reminder.h"
#include "theme/app_colors.h"
#include "widgets/next_frame.h"
#include "widgets/overlay_dialog.h"
#include "widgets/snackbar_host.h"

#include <exception>

void SelvaneShell::watchRealtime()
{
    RealtimeWatch *watch = m_state->realtimeWatch();
    if (!watch)
        return;
    ConnectionIndicator *indicator = m_topBar->connectionIndicator();
    indicator->setHealth(watch->health());
    connect(watch, &RealtimeWatch::healthChanged, indicator, &ConnectionIndicator::setHealth);
}

void SelvaneShell::watchRingtone()
{
    if (!m_orderAlert)
        return;
    m_topBar->audioOutputWarning()->setRingtoneFailed(m_orderAlert->ringtoneFailed());
    connect(m_orderAlert, &SelvaneOrderAlert::ringtoneFailedChanged, this, [this](bool failed) {
        m_topBar->audioOutputWarning()->setRingtoneFailed(failed);
        if (m_dialog && m_dialog->isAlert())
            m_dialog->setRingtoneFailed(failed);
    });
}

void SelvaneShell::holdInFront(bool hold)
{
    if (hold == m_heldInFront)
        return;
    m_heldInFront = hold;
    m_windowController.holdInFront(hold);
}

OrderDetailsDialog *SelvaneShell::orderDialog() const
{
    return m_dialog;
}

void SelvaneShell::announcePendingOrder(const QList<SelvaneOrder> &orders)
{
    m_state->announcer()->takeOrders(orders);
}

void SelvaneShell::openAlertAfterNextFrame(const SelvaneOrder &order, bool ringUntilDismissed)
{
    afterNextFrame(this, [this, order, ringUntilDismissed] {
        if (isShown())
            showOrderDetails(order, true, ringUntilDismissed);
    });
}

QCoro::Task<> SelvaneShell::showOrderDetails(SelvaneOrder order, bool isAlert, bool ringUntilDismissed)
{
    if (!isShown())
        co_return;
    OrderAnnouncer *announcer = m_state->announcer();
    if (m_dialogOpen) {
        // An alert waits for its turn; a request from a list is dropped.
        if (isAlert)
            announcer->queueAlert(order, ringUntilDismissed);
        co_return;
    }
    m_dialogOpen = true;
    announcer->dialogOpened(order, isAlert);

    const QPointer<SelvaneShell> self(this);
    const QPointer<SelvaneOrderAlert> alert(m_orderAlert);
    std::exception_ptr failure;
    try {
        if (isAlert) {
            // Before the window is brought forward: the desktop may refuse to raise it.
            noticeNewOrderIfUnseen(this, m_windowController, order, m_state->pendingOrderCount()->count());
            try {
                co_await m_windowController.show();
            } catch (...) {
                // A window that cannot come to the front must not keep the order from being seen.
            }
        }
        if (ringUntilDismissed) {
            // Above the merchant's other windows for as long as it rings.
            holdInFront(true);
            if (alert)
                co_await alert->startLoop();
        }
        if (self && self->isShown())
            co_await self->runOrderDialog(order, isAlert);
    } catch (...) {
        failure = std::current_exception();
    }

    // Only the dialog that started the ringing stops it.
    if (ringUntilDismissed && alert)
        co_await alert->stop();
    // A shell that went meanwhile let go of the window as it went (dispose()).
    if (ringUntilDismissed && self)
        self->holdInFront(false);
    if (self) {
        self->m_dialogOpen = false;
        self->m_heapTrim.soon();
        if (self->isShown()) {
            // Left waiting: it rings again later, unless validated here meanwhile.
            if (isAlert && !self->m_state->pendingOrderCount()->validatedMinutes(order.id))
                self->m_reminder->alertClosed(order);
            self->m_state->announcer()->dialogClosed();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SelvaneShell::runOrderDialog(const SelvaneOrder &order, bool isAlert)
{
    const OrderValidator validator =
        order.isPendingValidation() ? orderValidator(*m_state, order) : OrderValidator();
    // Modal over the whole frame behind the alert barrier; only the dialog's own controls close it.
    OrderDetailsDialog *details = OrderDetailsDialog::present(this, order, isAlert, std::move(validator));
    PendingOrderCount *count = m_state->pendingOrderCount();
    // A ticket printed again after a validation here knows its preparation time.
    if (const std::optional<int> minutes = count->validatedMinutes(order.id))
        details->setKnownPreparationMinutes(*minutes);
    connect(details, &OrderDetailsDialog::validated, count,
            [count, details, id = order.id] { count->markValidated(id, details->preparationMinutes()); });
    connect(details, &OrderDetailsDialog::validated, m_state, &PortalState::handleOrderValidated);
    connect(details, &OrderDetailsDialog::validated, this,
            [this, details, order] { printTicketOfValidated(order, details->preparationMinutes()); });
    OverlayDialog *overlay = OverlayDialog::of(details);
    m_dialog = details;
    details->setRingtoneFailed(isAlert && m_orderAlert && m_orderAlert->ringtoneFailed());
    // Resumes on a later turn once it has closed, also when it goes away with the window.
    co_await overlay->exec();
}

void SelvaneShell::printTicketOfValidated(const SelvaneOrder &order, int preparationMinutes)
{
    if (const std::optional<QString> failure =
            printValidatedTicket(order, preparationMinutes, *m_preferences, m_settings.printers))
        // Over the validation's confirmation, which it repeats.
        m_messages->showMessage(*failure, SnackbarHost::kDefaultDuration, AppColors::kRed, true);
}
