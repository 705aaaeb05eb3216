#pragma once

#include "data/selvane_models.h"
#include "data/selvane_realtime_event.h"
#include "pages/shell/shell_settings.h"
#include "platform/heap_trim.h"
#include "portal/portal_state.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class CsvExports;
class KeepAwakeSetting;
class OrderArrivalWatch;
class OrderDetailsDialog;
class OverlayDialog;
class PageCrossfade;
struct ProfileDraft;
class SelvaneApi;
class SelvaneOrderAlert;
class SelvaneRealtimeService;
class SelvaneWindowController;
class Sidebar;
class SnackbarHost;
class TopBar;
class WaitingOrderReminder;

// The signed-in frame of the portal: the sidebar, the top bar and the current page, built from the
// portal's state, and the alerts its announcer asks for (window forward, ringtone, order details dialog).
// It owns the state and forwards the operations of the pages to it. It borrows the API client, the
// realtime service and the alert from the root and never disposes them.
//
// "Rebuild" below means: the frame is brought in line with the state at once, and the page is replaced
// only when what it shows has changed. Every continuation that may run after the shell is gone checks
// that it is still shown.
class SelvaneShell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kExpandedSidebarFrom = 1080;
    static constexpr int kFullTopBarFrom = 820;
    // The desktop notification's title while an alert rings with no audio output.
    static inline const QString kRingtoneUnheardTitle = QStringLiteral("Commande en attente");

    // Starts at once: the four requests side by side, the subscription to the realtime events and the
    // connection of the realtime service with the session's token.
    // The window controller and the keep-awake setting (none: the profile page goes without its card)
    // are lent by the root, like the services, and outlive the shell. A wake from sleep or a change of
    // network the host tells of opens the realtime connection again at once. The merchant's preferences
    // (ringtone and volume of the alert, reminder, ticket printed at validation) are read from `settings`.
    SelvaneShell(SelvaneApi &api, SelvaneSession session, SelvaneRealtimeService *realtime,
                 SelvaneOrderAlert *orderAlert, const SelvaneWindowController &windowController,
                 KeepAwakeSetting *keepAwake = nullptr, ShellSettings settings = {}, QWidget *parent = nullptr);
    ~SelvaneShell() override;

    // Stops the state (both delays, the subscription, the realtime connection) and closes every dialog the
    // shell opened. Afterwards the shell is no longer shown and does nothing. Called by the destructor; the
    // root calls it as soon as it takes the shell away.
    void dispose();
    bool isShown() const { return m_state->isActive(); }

    const SelvaneSession &session() const { return m_session; }
    PortalState *state() const { return m_state; }
    // The finances and orders pages' exports.
    CsvExports *exports() const { return m_exports; }
    UserPreferences *preferences() const { return m_preferences; }

    Sidebar *sidebar() const { return m_sidebar; }
    TopBar *topBar() const { return m_topBar; }
    // The page on screen (the component built by buildPage).
    QWidget *currentPage() const;
    // The details dialog on screen, if any.
    OrderDetailsDialog *orderDialog() const;
    // A details dialog is on screen or on its way (window being raised, ringtone starting).
    bool isDialogOpen() const { return m_dialogOpen; }

    // The operations of the pages, carried out by the state.
    void selectPage(PortalState::Page page) { m_state->selectPage(page); }
    void refreshCurrentPage() { m_state->refreshCurrentPage(); }
    void search(const QString &text) { m_state->search(text); }
    void setOrderStatus(const QString &status) { m_state->setOrderStatus(status); }
    void setOrderPage(qint64 page) { m_state->setOrderPage(page); }
    void setOrderPageSize(int pageSize) { m_state->setOrderPageSize(pageSize); }
    void handleRealtimeEvent(const SelvaneRealtimeEvent &event) { m_state->handleRealtimeEvent(event); }

    // The new-order road: orders to announce (each in its turn), and the details dialog.
    void announcePendingOrder(const QList<SelvaneOrder> &orders);
    // Completes when the dialog has closed, at once when the request was queued or dropped.
    QCoro::Task<> showOrderDetails(SelvaneOrder order, bool isAlert = false, bool ringUntilDismissed = false);

Q_SIGNALS:
    // The merchant asked to sign out (top bar menu).
    void logoutRequested();
    // A portal request was refused because the session is no longer valid (a 401, or a refusal naming the
    // session); sent once, on a later turn. The root then signs out.
    void sessionRefused();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct ShownPage
    {
        std::optional<PortalState::Page> page;
        const PendingResultState *data = nullptr;
        QString orderStatus;
        friend bool operator==(const ShownPage &, const ShownPage &) = default;
    };

    void rebuild();
    void applyWidth();
    // The count of waiting orders and the age of the oldest, shown again as that age reaches each new minute.
    void showPendingOrderCount();
    QWidget *buildPage();
    QWidget *buildOrdersPage();
    QWidget *buildProfile(const SelvaneProfile &profile, QWidget *parent);
    void showBottomMessage(const QString &text, std::chrono::milliseconds duration);
    void applyRingtone();
    QCoro::Task<> printTicketOfValidated(SelvaneOrder order, int preparationMinutes);
    void watchRealtime();
    // The top bar and an open alert say when the ringtone is not heard, and the desktop while there is no
    // audio output.
    void watchRingtone();
    // Under the top bar while orders are cut off.
    QWidget *buildOrdersCutOffBanner();
    // When no order can arrive any more: the banner, a desktop notification that stays until read and the
    // warning sound once; the banner goes when orders can arrive again.
    void watchOrderArrival();
    void stopWatchingOrderArrival();
    // Keeps the window above the others while an alert rings (DesktopHost::holdInFront).
    void holdInFront(bool hold);
    void openAlertAfterNextFrame(const SelvaneOrder &order, bool ringUntilDismissed);
    // An alert that finds the dialog slot taken by anything but another alert: the dialog there gives way
    // (a dialog read from a list, once a validation under way has ended) and the alert opens once it has gone.
    void openWhenTheSlotIsFree(const SelvaneOrder &order, bool ringUntilDismissed);
    void setReadingDialogAside(OrderDetailsDialog *reading);
    // The dialog's flow has ended: an alert waiting for the slot opens, else a dialog set aside comes back.
    void afterDialogSlotFreed(bool wasAlert);
    QCoro::Task<> runOrderDialog(const SelvaneOrder &order, bool isAlert);

    const SelvaneSession m_session;
    QPointer<SelvaneOrderAlert> m_orderAlert;
    const SelvaneWindowController &m_windowController;
    KeepAwakeSetting *m_keepAwake;
    const ShellSettings m_settings;
    PortalState *m_state;
    UserPreferences *m_preferences;
    WaitingOrderReminder *m_reminder;
    QTimer *m_oldestWaitingTick;
    OrderArrivalWatch *m_orderArrival = nullptr;
    QWidget *m_ordersCutOffBanner = nullptr;
    bool m_dialogOpen = false;
    // An alert is on its way or on screen (not yet closed): another alert waits in the announcer's line.
    bool m_alertHoldsSlot = false;
    struct WaitingAlert
    {
        SelvaneOrder order;
        bool rings = true;
    };
    std::optional<WaitingAlert> m_alertAfterSlot;
    // A dialog read from a list that gave way to an alert, with what the merchant chose in it.
    struct ReadingAside
    {
        SelvaneOrder order;
        int preparationMinutes = 0;
    };
    std::optional<ReadingAside> m_readingAside;
    bool m_heldInFront = false;
    // After each rebuild and each closed dialog: what the dropped widgets held goes back to the system.
    HeapTrim m_heapTrim;
    // What is typed on the profile page, while that page is on screen.
    std::shared_ptr<ProfileDraft> m_profileDraft;

    Sidebar *m_sidebar;
    TopBar *m_topBar;
    PageCrossfade *m_pageArea;
    SnackbarHost *m_messages = nullptr;
    CsvExports *m_exports = nullptr;
    ShownPage m_shownPage;
    // A change that came while the window was hidden: the page is built when it shows again.
    bool m_pageStale = false;
    QPointer<OrderDetailsDialog> m_dialog;
};
