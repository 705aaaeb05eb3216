#pragma once

#include "data/pending_result.h"
#include "data/selvane_api.h"
#include "data/selvane_models.h"
#include "data/selvane_realtime_event.h"
#include "pages/shell/session_guard.h"
#include "platform/heap_trim.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class OrderDetailsDialog;
class OverlayDialog;
class PageCrossfade;
struct ProfileDraft;
class PendingOrderCount;
class RealtimeWatch;
class SelvaneOrderAlert;
class SelvaneRealtimeService;
class SelvaneWindowController;
class Sidebar;
class SnackbarHost;
class TopBar;

// The signed-in frame of the portal: the sidebar, the top bar and the current page, the four data
// requests the pages share (dashboard, current order page, finances, establishments), the order query,
// and the reaction to realtime events with the new-order alert. It borrows the API client, the realtime
// service and the alert from the root and never disposes them.
//
// "Rebuild" below means: the frame is brought in line with the state at once, and the page is replaced
// only when what it shows has changed. Every continuation that may run after the shell is gone checks
// that it is still shown.
class SelvaneShell : public QWidget
{
    Q_OBJECT

public:
    enum Page {
        dashboardPage = 0,
        ordersPage = 1,
        financesPage = 2,
        establishmentsPage = 3,
        profilePage = 4
    };

    static constexpr int kSearchDelayMs = 400;
    static constexpr int kRealtimeReloadDelayMs = 250;
    static constexpr int kExpandedSidebarFrom = 1080;
    static constexpr int kFullTopBarFrom = 820;
    static constexpr int kNewOrderMessageMs = 5000;
    static constexpr int kValidatedMessageMs = 4000;
    // Orders waiting for validation looked up beside an announcing dashboard (the backend's largest page).
    static constexpr int kWaitingOrdersPageSize = 100;

    // Starts at once: the four requests side by side, the subscription to the realtime events and the
    // connection of the realtime service with the session's token.
    // The window controller is lent by the root, like the services, and outlives the shell.
    SelvaneShell(SelvaneApi &api, SelvaneSession session, SelvaneRealtimeService *realtime,
                 SelvaneOrderAlert *orderAlert, const SelvaneWindowController &windowController,
                 std::function<void()> onLogout, QWidget *parent = nullptr);
    ~SelvaneShell() override;

    // Cancels both delays and the subscription and disconnects the realtime service; closes an open
    // details dialog. Afterwards the shell is no longer shown and does nothing. Called by the
    // destructor; the root calls it as soon as it takes the shell away.
    void dispose();
    bool isShown() const { return m_shown; }

    const SelvaneSession &session() const { return m_session; }
    const QString &token() const { return m_session.token; }
    const SelvaneWindowController &windowController() const { return m_windowController; }

    int pageIndex() const { return m_pageIndex; }
    const QString &orderStatus() const { return m_orderStatus; }
    const QString &orderQuery() const { return m_orderQuery; }
    qint64 orderPage() const { return m_orderPage; }
    int orderPageSize() const { return m_orderPageSize; }

    const PendingResult<SelvaneDashboard> &dashboardResult() const { return m_dashboardResult; }
    const PendingResult<SelvaneOrderPage> &ordersResult() const { return m_ordersResult; }
    const PendingResult<SelvaneFinances> &financesResult() const { return m_financesResult; }
    const PendingResult<QList<SelvaneEstablishment>> &establishmentsResult() const
    {
        return m_establishmentsResult;
    }

    const QSet<qint64> &announcedOrderIds() const { return m_announcedOrderIds; }
    bool isDialogOpen() const { return m_dialogOpen; }
    const std::optional<SelvaneOrder> &queuedAlertOrder() const { return m_queuedAlertOrder; }
    bool queuedAlertRings() const { return m_queuedAlertRings; }
    bool isSearchDelayRunning() const { return m_searchDebounce.isActive(); }
    bool isRealtimeReloadDelayRunning() const { return m_refreshDebounce.isActive(); }

    Sidebar *sidebar() const { return m_sidebar; }
    TopBar *topBar() const { return m_topBar; }
    // The page on screen (the component built by buildPage).
    QWidget *currentPage() const;
    // Where the bottom messages appear.
    SnackbarHost *bottomMessages() const { return m_messages; }
    // The details dialog on screen, if any.
    OrderDetailsDialog *orderDialog() const;
    // How the realtime connection stands, for the top bar and the catch-up reloads; none without a
    // realtime service.
    RealtimeWatch *realtimeWatch() const { return m_realtimeWatch; }
    // The orders waiting for validation, as the loaded data tells (title, tray and sidebar badge).
    PendingOrderCount *pendingOrderCount() const { return m_pendingCount; }

    // Navigation and the order query.
    void selectPage(int index);
    void refreshCurrentPage();
    void search(const QString &text);
    void setOrderStatus(const QString &status);
    void setOrderPage(qint64 page);
    void setOrderPageSize(int pageSize);

    // The requests. With `notifyPendingOrder`, the recent orders of the dashboard are announced as soon as
    // it arrives, before the pages see it.
    PendingResult<SelvaneDashboard> requestDashboard(bool notifyPendingOrder = false);
    PendingResult<SelvaneOrderPage> requestOrders();
    PendingResult<SelvaneFinances> requestFinances();
    PendingResult<QList<SelvaneEstablishment>> requestEstablishments();

    // The new-order road.
    void handleRealtimeEvent(const SelvaneRealtimeEvent &event);
    void announcePendingOrder(const QList<SelvaneOrder> &orders);
    // Completes when the dialog has closed, at once when the request was queued or dropped.
    QCoro::Task<> showOrderDetails(SelvaneOrder order, bool isAlert = false, bool ringUntilDismissed = false);
    void handleOrderValidated();

Q_SIGNALS:
    // A portal request was refused because the session is no longer valid (401 or 403); sent once, on a
    // later turn. The root then signs out.
    void sessionRefused();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct ShownPage
    {
        int index = -1;
        const PendingResultState *data = nullptr;
        QString orderStatus;
        friend bool operator==(const ShownPage &, const ShownPage &) = default;
    };

    void start();
    void rebuild();
    void applyWidth();
    ShownPage pageInputs() const;
    QWidget *buildPage();
    QWidget *buildOrdersPage();
    QWidget *buildEstablishments(const QList<SelvaneEstablishment> &establishments, QWidget *parent);
    QWidget *buildProfile(const SelvaneProfile &profile, QWidget *parent);
    void reloadAllAfterRealtimeEvents();
    void showBottomMessage(const QString &text, int durationMs);
    QCoro::Task<> runOrderDialog(const SelvaneOrder &order, bool isAlert);
    void announceAfterNextFrame(const SelvaneOrder &order, bool ringUntilDismissed);
    PendingResult<SelvaneDashboard> announcingDashboard();
    void watchRealtime();
    void catchUpWithOrders();
    void refuseSession();
    // The request, telling the root when the backend refuses the session.
    template <typename T> QCoro::Task<T> guarded(QCoro::Task<T> request)
    {
        return guardSession(std::move(request), this,
                            [this](const SelvaneApiException &) { refuseSession(); });
    }

    SelvaneApi &m_api;
    const SelvaneSession m_session;
    QPointer<SelvaneRealtimeService> m_realtime;
    QPointer<SelvaneOrderAlert> m_orderAlert;
    const SelvaneWindowController &m_windowController;
    std::function<void()> m_onLogout;
    bool m_shown = true;

    int m_pageIndex = dashboardPage;
    QString m_orderStatus = QStringLiteral("all");
    QString m_orderQuery;
    qint64 m_orderPage = 1;
    int m_orderPageSize = 10;
    QTimer m_searchDebounce;
    QTimer m_refreshDebounce;
    // After each rebuild and each closed dialog: what the dropped widgets held goes back to the system.
    HeapTrim m_heapTrim;
    QMetaObject::Connection m_realtimeSubscription;
    QSet<qint64> m_announcedOrderIds;
    bool m_dialogOpen = false;
    std::optional<SelvaneOrder> m_queuedAlertOrder;
    bool m_queuedAlertRings = false;
    // Alerts waiting for the next frame, in the order they were asked for.
    QList<std::pair<SelvaneOrder, bool>> m_alertsAfterFrame;
    RealtimeWatch *m_realtimeWatch = nullptr;
    PendingOrderCount *m_pendingCount = nullptr;
    bool m_sessionRefused = false;
    // What is typed on the profile page survives the page being rebuilt from a reload.
    std::shared_ptr<ProfileDraft> m_profileDraft;
    PendingResult<SelvaneDashboard> m_dashboardResult;
    PendingResult<SelvaneOrderPage> m_ordersResult;
    PendingResult<SelvaneFinances> m_financesResult;
    PendingResult<QList<SelvaneEstablishment>> m_establishmentsResult;

    Sidebar *m_sidebar;
    TopBar *m_topBar;
    PageCrossfade *m_pageArea;
    SnackbarHost *m_messages = nullptr;
    ShownPage m_shownPage;
    QPointer<OrderDetailsDialog> m_dialog;
    QPointer<OverlayDialog> m_overlay;
};
