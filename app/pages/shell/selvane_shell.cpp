#include "pages/shell/selvane_shell.h"

#include "data/selvane_order_alert.h"
#include "data/selvane_realtime.h"
#include "pages/dashboard/dashboard_page.h"
#include "pages/establishments/establishments_page.h"
#include "pages/finances/finances_page.h"
#include "pages/orders/orders_page.h"
#include "pages/orders/orders_table_builder.h"
#include "pages/orders/orders_table_scroll.h"
#include "pages/profile/profile_form.h"
#include "pages/profile/profile_page.h"
#include "pages/shell/nav_item.h"
#include "pages/shell/page_crossfade.h"
#include "pages/shell/pending_order_count.h"
#include "pages/shell/realtime_watch.h"
#include "pages/shell/shell_shortcuts.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/top_bar.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_colors.h"
#include "widgets/async_page.h"
#include "widgets/overlay_dialog.h"
#include "widgets/snackbar_host.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SelvaneShell::SelvaneShell(SelvaneApi &api, SelvaneSession session, SelvaneRealtimeService *realtime,
                           SelvaneOrderAlert *orderAlert, const SelvaneWindowController &windowController,
                           std::function<void()> onLogout, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_session(std::move(session))
    , m_realtime(realtime)
    , m_orderAlert(orderAlert)
    , m_windowController(windowController)
    , m_onLogout(std::move(onLogout))
    , m_sidebar(new Sidebar(
          true, portalNavItems(), dashboardPage, [this](int index) { selectPage(index); }, this))
    , m_topBar(new TopBar(false, m_session.profile,
                          {[this](const QString &text) { search(text); }, [this] { refreshCurrentPage(); },
                           [this] { selectPage(profilePage); }, [this] { m_onLogout(); }},
                          this))
    , m_pageArea(new PageCrossfade(this))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppColors::kPageBackground);
    setPalette(background);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_topBar);
    column->addWidget(m_pageArea, 1);
    auto *frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(m_sidebar);
    frame->addLayout(column, 1);
    m_messages = new SnackbarHost(this);
    m_pendingCount = new PendingOrderCount(this);
    m_profileDraft = std::make_shared<ProfileDraft>();
    showPendingOrderCountIn(this, m_pendingCount);
    installShellShortcuts(this);

    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(kSearchDelayMs);
    connect(&m_searchDebounce, &QTimer::timeout, this, [this] {
        if (!m_shown)
            return;
        m_pageIndex = ordersPage;
        m_orderPage = 1;
        m_ordersResult = requestOrders();
        rebuild();
    });
    m_refreshDebounce.setSingleShot(true);
    m_refreshDebounce.setInterval(kRealtimeReloadDelayMs);
    connect(&m_refreshDebounce, &QTimer::timeout, this, &SelvaneShell::reloadAllAfterRealtimeEvents);

    start();
}

SelvaneShell::~SelvaneShell()
{
    dispose();
}

void SelvaneShell::start()
{
    m_dashboardResult = requestDashboard(true);
    m_ordersResult = requestOrders();
    m_financesResult = requestFinances();
    m_establishmentsResult = requestEstablishments();
    if (m_realtime) {
        m_realtimeSubscription =
            connect(m_realtime, &SelvaneRealtimeService::events, this, &SelvaneShell::handleRealtimeEvent);
        m_realtime->connect(token());
        watchRealtime();
    }
    rebuild();
}

void SelvaneShell::dispose()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_searchDebounce.stop();
    m_refreshDebounce.stop();
    disconnect(m_realtimeSubscription);
    if (m_realtimeWatch)
        m_realtimeWatch->stop();
    if (m_realtime)
        m_realtime->disconnect();
    if (m_pendingCount->count() > 0)
        m_windowController.showPendingOrderCount(0);
    // Its flow resumes later and finds the shell gone.
    if (m_overlay)
        m_overlay->done();
}

QWidget *SelvaneShell::currentPage() const
{
    return m_pageArea->page();
}

void SelvaneShell::selectPage(int index)
{
    if (!m_shown)
        return;
    m_pageIndex = index;
    rebuild();
}

void SelvaneShell::refreshCurrentPage()
{
    if (!m_shown)
        return;
    switch (m_pageIndex) {
    case dashboardPage:
    case profilePage:
        m_dashboardResult = requestDashboard(true);
        break;
    case ordersPage:
        m_ordersResult = requestOrders();
        break;
    case financesPage:
        m_financesResult = requestFinances();
        break;
    case establishmentsPage:
        m_establishmentsResult = requestEstablishments();
        break;
    default:
        return;
    }
    rebuild();
}

void SelvaneShell::search(const QString &text)
{
    if (!m_shown)
        return;
    // The query is kept at once, so a reload started before the delay ends already uses it.
    m_orderQuery = text;
    m_searchDebounce.start();
}

void SelvaneShell::setOrderStatus(const QString &status)
{
    if (!m_shown)
        return;
    m_orderStatus = status;
    m_orderPage = 1;
    m_ordersResult = requestOrders();
    rebuild();
}

void SelvaneShell::setOrderPage(qint64 page)
{
    if (!m_shown || page < 1 || page == m_orderPage)
        return;
    m_orderPage = page;
    m_ordersResult = requestOrders();
    rebuild();
}

void SelvaneShell::setOrderPageSize(int pageSize)
{
    if (!m_shown || pageSize == m_orderPageSize)
        return;
    m_orderPageSize = pageSize;
    m_orderPage = 1;
    m_ordersResult = requestOrders();
    rebuild();
}

PendingResult<SelvaneDashboard> SelvaneShell::requestDashboard(bool notifyPendingOrder)
{
    if (!notifyPendingOrder)
        return PendingResult<SelvaneDashboard>(guarded(m_api.dashboard(token())));
    return announcingDashboard();
}

PendingResult<SelvaneOrderPage> SelvaneShell::requestOrders()
{
    return PendingResult<SelvaneOrderPage>(
        guarded(m_api.orders(token(), m_orderPage, m_orderPageSize, m_orderStatus, m_orderQuery)));
}

PendingResult<SelvaneFinances> SelvaneShell::requestFinances()
{
    return PendingResult<SelvaneFinances>(guarded(m_api.finances(token())));
}

PendingResult<QList<SelvaneEstablishment>> SelvaneShell::requestEstablishments()
{
    return PendingResult<QList<SelvaneEstablishment>>(guarded(m_api.establishments(token())));
}

void SelvaneShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void SelvaneShell::applyWidth()
{
    m_sidebar->setExpanded(width() >= kExpandedSidebarFrom);
    m_topBar->setCompact(width() < kFullTopBarFrom);
}

SelvaneShell::ShownPage SelvaneShell::pageInputs() const
{
    switch (m_pageIndex) {
    case ordersPage:
        return {m_pageIndex, m_ordersResult.state(), m_orderStatus};
    case financesPage:
        return {m_pageIndex, m_financesResult.state(), {}};
    case establishmentsPage:
        return {m_pageIndex, m_establishmentsResult.state(), {}};
    default:
        return {m_pageIndex, m_dashboardResult.state(), {}};
    }
}

void SelvaneShell::rebuild()
{
    if (!m_shown)
        return;
    m_pendingCount->follow(m_dashboardResult, m_ordersResult);
    m_heapTrim.soon();
    applyWidth();
    m_sidebar->setSelectedIndex(m_pageIndex);
    const ShownPage inputs = pageInputs();
    if (inputs == m_shownPage)
        return;
    const bool anotherPage = m_shownPage.index != -1 && inputs.index != m_shownPage.index;
    m_shownPage = inputs;
    m_pageArea->setPage(buildPage(), anotherPage);
}

QWidget *SelvaneShell::buildPage()
{
    auto retry = [this] { refreshCurrentPage(); };
    switch (m_pageIndex) {
    case dashboardPage:
        return new AsyncPage(
            m_dashboardResult, retry,
            AsyncPage::Builder<SelvaneDashboard>([this](const auto &dashboard, QWidget *parent) {
                return new DashboardPage(
                    dashboard, [this](int index) { selectPage(index); },
                    [this](const SelvaneOrder &order) { showOrderDetails(order); }, parent);
            }),
            m_pageArea);
    case ordersPage:
        return buildOrdersPage();
    case financesPage:
        return new AsyncPage(m_financesResult, retry,
                             AsyncPage::Builder<SelvaneFinances>([](const auto &finances, QWidget *parent) {
                                 return buildFinances(finances, parent);
                             }),
                             m_pageArea);
    case establishmentsPage:
        return new AsyncPage(m_establishmentsResult, retry,
                             AsyncPage::Builder<QList<SelvaneEstablishment>>(
                                 [this](const auto &establishments, QWidget *parent) {
                                     return buildEstablishments(establishments, parent);
                                 }),
                             m_pageArea);
    default:
        return new AsyncPage(
            m_dashboardResult, retry,
            AsyncPage::Builder<SelvaneDashboard>([this](const auto &dashboard, QWidget *parent) {
                return buildProfile(dashboard.profile, parent);
            }),
            m_pageArea);
    }
}

QWidget *SelvaneShell::buildEstablishments(const QList<SelvaneEstablishment> &establishments, QWidget *parent)
{
    return new EstablishmentsPage(establishments, parent);
}

QWidget *SelvaneShell::buildProfile(const SelvaneProfile &profile, QWidget *parent)
{
    auto *page = new ProfilePage(profile, token(), m_api, m_windowController, m_profileDraft, parent);
    // The saved profile reaches the page through a new dashboard; the top bar keeps the session's.
    connect(page, &ProfilePage::saved, this, [this] {
        if (!m_shown)
            return;
        m_dashboardResult = requestDashboard();
        rebuild();
    });
    return page;
}

QWidget *SelvaneShell::buildOrdersPage()
{
    const OrdersTableActions actions{[this](const SelvaneOrder &order) { showOrderDetails(order); },
                                     [this](qint64 page) { setOrderPage(page); },
                                     [this](int pageSize) { setOrderPageSize(pageSize); }};
    const int pageSize = m_orderPageSize;
    return new OrdersPage(
        m_orderStatus, [this](const QString &status) { setOrderStatus(status); },
        [this, actions, pageSize](QWidget *parent) {
            return new AsyncPage(
                m_ordersResult, [this] { refreshCurrentPage(); },
                AsyncPage::Builder<SelvaneOrderPage>(
                    [actions, pageSize](const auto &page, QWidget *listParent) {
                        return buildOrdersTable(page, pageSize, actions, listParent);
                    }),
                parent);
        },
        m_pageArea);
}

void SelvaneShell::showBottomMessage(const QString &text, int durationMs)
{
    // The message on screen, if any, gives way to this one.
    m_messages->showMessage(text, std::chrono::milliseconds(durationMs));
}
