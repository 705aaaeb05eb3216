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
#include "portal/order_arrival_watch.h"
#include "portal/pending_order_count.h"
#include "portal/realtime_watch.h"
#include "portal/waiting_order_reminder.h"
#include "theme/app_colors.h"
#include "widgets/message_banner.h"
#include "widgets/next_frame.h"
#include "widgets/overlay_dialog.h"
#include "widgets/snackbar_host.h"

#include <QHBoxLayout>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

void SelvaneShell::watchRealtime()
{
    ConnectionIndicator *indicator = m_topBar->connectionIndicator();
    ReloadSchedule *reloads = m_state->reloadSchedule();
    indicator->setRecheckingOrders(reloads->isRechecking());
    connect(reloads, &ReloadSchedule::recheckingChanged, indicator,
            &ConnectionIndicator::setRecheckingOrders);
    RealtimeWatch *watch = m_state->realtimeWatch();
    if (!watch)
        return;
    indicator->setHealth(watch->health());
    connect(watch, &RealtimeWatch::healthChanged, indicator, &ConnectionIndicator::setHealth);
}

void SelvaneShell::watchRingtone()
{
    if (!m_orderAlert)
        return;
    m_topBar->audioOutputWarning()->setRingtoneTrouble(m_orderAlert->ringtoneTrouble());
    connect(m_orderAlert, &SelvaneOrderAlert::ringtoneTroubleChanged, this, [this](RingtoneTrouble trouble) {
        m_topBar->audioOutputWarning()->setRingtoneTrouble(trouble);
        if (m_dialog && m_dialog->isAlert())
            m_dialog->setRingtoneTrouble(trouble);
        // The window may be hidden or behind others: the desktop says it too.
        if (trouble == RingtoneTrouble::NoOutput)
            m_windowController.notifyNewOrder(kRingtoneUnheardTitle, SelvaneOrderAlert::kNoOutputText);
    });
}

QWidget *SelvaneShell::buildOrdersCutOffBanner()
{
    m_ordersCutOffBanner = new QWidget(this);
    auto *row = new QHBoxLayout(m_ordersCutOffBanner);
    row->setContentsMargins(24, 16, 24, 0);
    auto *banner =
        new MessageBanner(u"wifi_off"_s, AppColors::kRed, AppColors::kRedTint, m_ordersCutOffBanner);
    banner->setText(OrderArrivalWatch::kCutOffText);
    row->addWidget(banner);
    m_ordersCutOffBanner->hide();
    return m_ordersCutOffBanner;
}

void SelvaneShell::watchOrderArrival()
{
    m_orderArrival = new OrderArrivalWatch(m_settings.ordersSilenceLimit, this);
    connect(m_state, &PortalState::backendAnswered, m_orderArrival, &OrderArrivalWatch::noteBackendAnswered);
    if (RealtimeWatch *realtime = m_state->realtimeWatch()) {
        m_orderArrival->setRealtimeHealth(realtime->health());
        connect(realtime, &RealtimeWatch::healthChanged, m_orderArrival,
                &OrderArrivalWatch::setRealtimeHealth);
    }
    connect(m_orderArrival, &OrderArrivalWatch::cutOffChanged, this, [this](bool cutOff) {
        m_ordersCutOffBanner->setVisible(cutOff);
        m_windowController.showOrdersStopped(cutOff ? OrderArrivalWatch::kCutOffNotice : QString());
        if (cutOff && m_orderAlert)
            m_orderAlert->playWarning();
    });
}

void SelvaneShell::stopWatchingOrderArrival()
{
    m_orderArrival->stop();
    // Whoever comes next (the sign-in page, another session) says for itself whether orders arrive.
    if (m_orderArrival->isCutOff())
        m_windowController.showOrdersStopped({});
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

void SelvaneShell::openWhenTheSlotIsFree(const SelvaneOrder &order, bool ringUntilDismissed)
{
    // The newest alert takes the place; one already waiting there goes back to the line.
    if (m_alertAfterSlot)
        m_state->announcer()->queueAlert(m_alertAfterSlot->order, m_alertAfterSlot->rings);
    m_alertAfterSlot = WaitingAlert{order, ringUntilDismissed};
    // A dialog opened to read an order gives way; a validation under way there ends first (on success the
    // dialog closes by itself). A closing alert needs nothing more.
    OrderDetailsDialog *reading = m_dialog;
    if (!reading || reading->isAlert() || !OverlayDialog::of(reading))
        return;
    if (!reading->isSubmitting()) {
        setReadingDialogAside(reading);
        return;
    }
    connect(
        reading, &OrderDetailsDialog::submittingChanged, this,
        [this, reading = QPointer<OrderDetailsDialog>(reading)](bool submitting) {
            if (!submitting && reading)
                setReadingDialogAside(reading);
        },
        Qt::SingleShotConnection);
}

void SelvaneShell::setReadingDialogAside(OrderDetailsDialog *reading)
{
    OverlayDialog *overlay = OverlayDialog::of(reading);
    if (!overlay || overlay->isClosed())
        return;
    // It comes back after the alert, as the merchant left it.
    m_readingAside = ReadingAside{reading->order(), reading->preparationMinutes()};
    overlay->done();
}

void SelvaneShell::afterDialogSlotFreed(bool wasAlert)
{
    if (m_alertAfterSlot) {
        const WaitingAlert next = *std::exchange(m_alertAfterSlot, std::nullopt);
        openAlertAfterNextFrame(next.order, next.rings);
        return;
    }
    if (!wasAlert || !m_readingAside)
        return;
    afterNextFrame(this, [this] {
        // Once no alert is on its way; a later alert's close tries again.
        if (isShown() && m_readingAside && !m_dialogOpen && !m_state->announcer()->isAlertDue())
            showOrderDetails(m_readingAside->order);
    });
}

QCoro::Task<> SelvaneShell::showOrderDetails(SelvaneOrder order, bool isAlert, bool ringUntilDismissed)
{
    if (!isShown())
        co_return;
    OrderAnnouncer *announcer = m_state->announcer();
    if (m_dialogOpen) {
        // A request from a list is dropped; an alert never waits behind anything but another alert.
        if (!isAlert)
            co_return;
        if (m_alertHoldsSlot)
            announcer->queueAlert(order, ringUntilDismissed);
        else
            openWhenTheSlotIsFree(order, ringUntilDismissed);
        co_return;
    }
    m_dialogOpen = true;
    m_alertHoldsSlot = isAlert;
    m_dialog = nullptr;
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
        self->m_alertHoldsSlot = false;
        self->m_heapTrim.soon();
        if (self->isShown()) {
            // Left waiting: it rings again later, unless validated here meanwhile.
            if (isAlert)
                self->m_reminder->alertClosed(order);
            // Also when the dialog never opened (the shell announced nothing of it yet).
            self->m_state->announcer()->dialogClosed();
            self->afterDialogSlotFreed(isAlert);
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
    // The alert is off the screen as soon as it closes: an answer asked for from then on (the reload that
    // follows a validation) may open the next one.
    connect(overlay, &OverlayDialog::closed, this, [this] { m_alertHoldsSlot = false; });
    connect(overlay, &OverlayDialog::closed, m_state->announcer(), &OrderAnnouncer::dialogClosed);
    // As the merchant left it before it gave way to an alert.
    if (m_readingAside && m_readingAside->order.id == order.id) {
        if (!count->validatedMinutes(order.id))
            details->choosePreparationMinutes(m_readingAside->preparationMinutes);
        m_readingAside.reset();
    }
    m_dialog = details;
    details->setRingtoneTrouble(isAlert && m_orderAlert ? m_orderAlert->ringtoneTrouble()
                                                        : RingtoneTrouble::None);
    // Resumes on a later turn once it has closed, also when it goes away with the window.
    co_await overlay->exec();
}

QCoro::Task<> SelvaneShell::printTicketOfValidated(SelvaneOrder order, int preparationMinutes)
{
    const QPointer<SelvaneShell> self(this);
    const std::optional<QString> failure =
        co_await printValidatedTicket(order, preparationMinutes, *m_preferences, m_settings.printers);
    // Over the validation's confirmation, which it repeats.
    if (self && failure)
        self->m_messages->showMessage(*failure, SnackbarHost::kDefaultDuration, AppColors::kRed, true);
}
