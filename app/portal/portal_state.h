#pragma once

#include "data/pending_result.h"
#include "data/repeated_log_gate.h"
#include "data/selvane_api.h"
#include "data/selvane_models.h"
#include "data/selvane_realtime_event.h"
#include "portal/reload_schedule.h"
#include "portal/session_guard.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <optional>

class OrderAnnouncer;
class PendingOrderCount;
class RealtimeWatch;
class SelvaneRealtimeService;

// What the signed-in portal knows and does, without a widget: the page on screen, the order query, the
// four data requests the pages share (dashboard, current order page, finances, establishments) and the
// look-up of the newest orders beside an announcing dashboard, the search and realtime reload delays, the
// subscription to the realtime events, and the detection of a session the backend refuses. What it loads
// feeds the announcer and the waiting count, which it owns. It tells of every change with a signal; the frame
// shows it.
//
// Each result is replaced, never mutated; the results stay when the page changes, so a page loaded once
// shows its last result again without a new request. After stop() nothing more happens.
class PortalState : public QObject
{
    Q_OBJECT

public:
    // In the sidebar's order.
    enum class Page { Dashboard, Orders, Finances, Establishments, Profile };
    Q_ENUM(Page)

    static constexpr int kSearchDelayMs = 400;
    static constexpr int kRealtimeReloadDelayMs = 250;
    // The longest a realtime event waits for its reload, however closely others follow it.
    static constexpr int kRealtimeReloadCeilingMs = 2000;
    // A wake or a change of network comes in bursts (the network settles over a few signals).
    static constexpr int kReconnectQuietMs = 300;
    static constexpr std::chrono::milliseconds kNewOrderMessageDuration{5000};
    static constexpr std::chrono::milliseconds kValidatedMessageDuration{4000};
    // The newest orders, of every status, looked up beside an announcing dashboard (the backend's largest
    // page): the recent orders hold only a few.
    static constexpr int kNewestOrdersPageSize = 100;
    // A look-up of the newest orders gives up after this long (the client's own limit is far longer): an
    // alert it holds waits no longer, and the next safety-net look-up tries again.
    static constexpr std::chrono::milliseconds kLookUpTimeLimit{10000};

    // Borrows the client and the realtime service (which may be null) and never disposes them.
    PortalState(SelvaneApi &api, QString token, SelvaneRealtimeService *realtime,
                ReloadTimings reloadTimings = {}, QObject *parent = nullptr);
    ~PortalState() override;

    // Once: the four requests side by side (the dashboard announcing), then the subscription to the realtime
    // events and the connection of the service with the token.
    void start();
    // Cancels both delays and the subscription and disconnects the realtime service.
    void stop();
    bool isActive() const { return m_active; }

    Page page() const { return m_page; }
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
    // The result the page `index` is built from.
    const PendingResultState *resultOfPage(Page page) const;

    // What the latest answered look-up of the newest orders found; none before the first answer.
    const std::optional<SelvaneOrderPage> &newestOrders() const { return m_newestOrders; }

    // Whose alert opens next.
    OrderAnnouncer *announcer() const { return m_announcer; }
    // The orders waiting for validation, as the loaded data tells.
    PendingOrderCount *pendingOrderCount() const { return m_pendingCount; }
    // How the realtime connection stands; null without a realtime service, or before start().
    RealtimeWatch *realtimeWatch() const { return m_realtimeWatch; }
    // When the reloads that announce orders leave, and whether a failed one is being tried again.
    ReloadSchedule *reloadSchedule() const { return m_reloads; }

    // Navigation and the order query.
    void selectPage(PortalState::Page page);
    void refreshCurrentPage();
    // Keeps the text at once; 400 ms after the last call, shows page 1 of the matching orders.
    void search(const QString &text);
    void setOrderStatus(const QString &status);
    void setOrderPage(qint64 page);
    void setOrderPageSize(int pageSize);

    // The merchant's own requests, checked like the loads: a refusal of the session signs out. Each
    // completes when the backend has accepted and throws as SelvaneApi does otherwise; the request runs to
    // its end even when the state goes first.
    QCoro::Task<> validateOrder(const SelvaneOrder &order, int preparationMinutes);
    QCoro::Task<> saveProfile(const QString &name, const QString &email, const QString &zone);
    // One page of the orders of `status` and `query`, for an export; checked like the loads.
    QCoro::Task<SelvaneOrderPage> fetchOrders(const QString &status, const QString &query, qint64 page,
                                              int pageSize);

    // A new-order message at once for a new order; all four data sets again after a quiet period of 250 ms,
    // at the latest 2 s after the first event not yet served (through the reload schedule: never two at
    // once, tried again until answered).
    void handleRealtimeEvent(const SelvaneRealtimeEvent &event);
    // A validation succeeded: the dashboard and the orders again, and a message. The dashboard's waiting
    // orders may open the next alert at once.
    void handleOrderValidated();
    // The profile was saved: the dashboard again, without announcement (the profile page reads it).
    void reloadDashboard();
    // The machine woke or its network changed, so the realtime connection may be dead without a word:
    // kReconnectQuietMs after the last of a burst of calls, it is dropped and opened again at once; its
    // resync brings the usual reload.
    void reconnectRealtime();

Q_SIGNALS:
    // The page on screen, the order query or a result has changed.
    void changed();
    // A bottom message to show, replacing the one on screen.
    void messageDue(const QString &text, std::chrono::milliseconds duration);
    // A look-up of the newest orders has answered: newestOrders() holds its orders.
    void newestOrdersChanged();
    // A request was refused because the session is no longer valid (SelvaneApiException::endsSession());
    // sent once, on a later turn. A refusal of one action alone (a 403) reaches only that action.
    void sessionRefused();
    // The backend replied to one of the portal's requests (accepted or judged): it is reachable.
    void backendAnswered();

private:
    // `request`, telling that the backend answered (backendAnswered), and of a refused session
    // (sessionRefused) when the backend refuses it.
    template <typename T> QCoro::Task<T> guarded(QCoro::Task<T> request)
    {
        return guardSession(std::move(request), this,
                            {.onAnswered = [this] { Q_EMIT backendAnswered(); },
                             .onSessionEnded = [this](const SelvaneApiException &) { refuseSession(); }});
    }
    // The requests. Every dashboard's recent orders reach the announcer as soon as it arrives; with
    // `lookUpNewest` the newest orders are looked up beside it. A dashboard sent for the reload schedule
    // tells it when it has ended.
    enum class DashboardUse { Plain, LookUpNewest, ScheduledReload };
    PendingResult<SelvaneDashboard> requestDashboard(DashboardUse use = DashboardUse::Plain);
    PendingResult<SelvaneOrderPage> requestOrders();
    PendingResult<SelvaneFinances> requestFinances();
    PendingResult<QList<SelvaneEstablishment>> requestEstablishments();
    // All four side by side, for the reload schedule.
    void requestAll();
    // Asks for the newest orders, for the announcer and the count; `holdsNextAlert` when the next alert
    // waits for the answer.
    void lookUpNewestOrders(bool holdsNextAlert);
    void reloadAll();
    void catchUpWithOrders();
    void refuseSession();
    QCoro::Task<> announceNewest(QCoro::Task<SelvaneOrderPage> lookUp, std::optional<int> generation,
                                 quint64 askedAt);
    static QCoro::Task<SelvaneDashboard> announceDashboard(QCoro::Task<SelvaneDashboard> request,
                                                           QPointer<PortalState> state, quint64 askedAt,
                                                           bool scheduled);

    SelvaneApi &m_api;
    const QString m_token;
    QPointer<SelvaneRealtimeService> m_realtime;
    bool m_active = true;
    bool m_sessionRefused = false;

    Page m_page = Page::Dashboard;
    QString m_orderStatus = QStringLiteral("all");
    QString m_orderQuery;
    qint64 m_orderPage = 1;
    int m_orderPageSize = 10;
    QTimer m_searchDebounce;
    QTimer m_refreshDebounce;
    QDeadlineTimer m_reloadCeiling;
    QTimer m_reconnectDebounce;
    QMetaObject::Connection m_realtimeSubscription;
    // Only the latest look-up that holds the next alert lets it go.
    int m_lookUpGeneration = 0;
    int m_lookUpsInFlight = 0;
    // A look-up failing the same way at every safety-net tick is logged once in a while.
    RepeatedLogGate m_lookUpFailures;
    ReloadSchedule *m_reloads;

    OrderAnnouncer *m_announcer;
    PendingOrderCount *m_pendingCount;
    RealtimeWatch *m_realtimeWatch = nullptr;
    std::optional<SelvaneOrderPage> m_newestOrders;
    PendingResult<SelvaneDashboard> m_dashboardResult;
    PendingResult<SelvaneOrderPage> m_ordersResult;
    PendingResult<SelvaneFinances> m_financesResult;
    PendingResult<QList<SelvaneEstablishment>> m_establishmentsResult;
};
