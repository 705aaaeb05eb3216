/*
 * Frames the signed-in portal with a sidebar, a top bar and a page area that follow PortalState.
 * Navigation, search and refresh go to m_state; its changed signal comes back to rebuild(), which
 * compares the page, its result and the order filter with what was last built and makes a new page
 * when they differ. A second path carries the pending-order count to the sidebar badge and the
 * window controller, with a timer that keeps the oldest order's age current. The constructor
 * connects these signals before start(), and dispose() ends the work that reaches beyond this
 * widget.
 */
#include "pages/shell/selvane_shell.h"

#include "data/ringtones.h"
#include "data/selvane_api_exception.h"
#include "data/selvane_order_alert.h"
#include "pages/dashboard/dashboard_page.h"
#include "pages/establishments/establishments_page.h"
#include "pages/finances/finances_page.h"
#include "pages/orders/orders_page.h"
#include "pages/orders/orders_table_scroll.h"
#include "pages/profile/profile_form.h"
#include "pages/profile/profile_page.h"
#include "pages/shell/csv_exports.h"
#include "pages/shell/nav_item.h"
#include "pages/shell/page_crossfade.h"
#include "pages/shell/shell_shortcuts.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/sidebar_item.h"
#include "pages/shell/top_bar.h"
#include "platform/selvane_window_controller.h"
#include "portal/order_announcer.h"
#include "portal/pending_order_count.h"
#include "portal/waiting_order_reminder.h"
#include "theme/app_colors.h"
#include "widgets/async_page.h"
#include "widgets/overlay_dialog.h"
#include "widgets/snackbar_host.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SelvaneShell::SelvaneShell(SelvaneApi &api, SelvaneSession session, SelvaneRealtimeService *realtime,
                           SelvaneOrderAlert *orderAlert, const SelvaneWindowController &windowController,
                           KeepAwakeSetting *keepAwake, ShellSettings settings, QWidget *parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_orderAlert(orderAlert)
    , m_windowController(windowController)
    , m_keepAwake(keepAwake)
    , m_settings(std::move(settings))
    , m_state(new PortalState(api, m_session.token, realtime, m_settings.reloads, this))
    , m_preferences(new UserPreferences(m_settings.preferencesPath, m_session.profile.id, this))
    , m_reminder(new WaitingOrderReminder(
          *m_preferences, m_settings.reminderMinute,
          [count = m_state->pendingOrderCount()](qint64 orderId) { return !count->isSettled(orderId); }, this))
    , m_oldestWaitingTick(new QTimer(this))
    , m_profileDraft(std::make_shared<ProfileDraft>())
    , m_sidebar(new Sidebar(true, portalNavItems(), int(PortalState::Page::Dashboard), this))
    , m_topBar(new TopBar(false, m_session.profile, this))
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
    column->addWidget(buildOrdersCutOffBanner());
    column->addWidget(m_pageArea, 1);
    // The sidebar takes the full height at the left; the top bar, the banner and the page area
    // share the column beside it, where the page area gets the spare height.
    auto *frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(m_sidebar);
    frame->addLayout(column, 1);
    m_messages = new SnackbarHost(this);
    m_exports = new CsvExports(this);
    installShellShortcuts(this);

    // The sidebar's entries are the pages, in order.
    connect(m_sidebar, &Sidebar::pageSelected, m_state,
            [this](int index) { m_state->selectPage(PortalState::Page(index)); });
    connect(m_topBar, &TopBar::searchChanged, m_state, &PortalState::search);
    connect(m_topBar, &TopBar::refreshRequested, m_state, &PortalState::refreshCurrentPage);
    connect(m_topBar, &TopBar::profileRequested, m_state,
            [this] { m_state->selectPage(PortalState::Page::Profile); });
    connect(m_topBar, &TopBar::logoutRequested, this, &SelvaneShell::logoutRequested);
    // The signal may come more often than the page really changes, since rebuild() returns early
    // when its inputs are the same.
    connect(m_state, &PortalState::changed, this, &SelvaneShell::rebuild);
    connect(m_state, &PortalState::messageDue, this, &SelvaneShell::showBottomMessage);
    connect(m_state, &PortalState::sessionRefused, this, &SelvaneShell::sessionRefused);
    // Single shot, because showPendingOrderCount() works out a new interval at each run and starts
    // the timer again itself.
    m_oldestWaitingTick->setSingleShot(true);
    connect(m_oldestWaitingTick, &QTimer::timeout, this, &SelvaneShell::showPendingOrderCount);
    connect(m_state->pendingOrderCount(), &PendingOrderCount::countChanged, this,
            &SelvaneShell::showPendingOrderCount);
    connect(m_state->pendingOrderCount(), &PendingOrderCount::oldestWaitingSinceChanged, this,
            &SelvaneShell::showPendingOrderCount);
    connect(m_state->announcer(), &OrderAnnouncer::alertDue, this, &SelvaneShell::openAlertAfterNextFrame);
    // After a sleep or a change of network the connection may be dead without a word.
    if (MachineEvents *machine = m_windowController.machineEvents()) {
        connect(machine, &MachineEvents::resumed, m_state, &PortalState::reconnectRealtime);
        connect(machine, &MachineEvents::networkChanged, m_state, &PortalState::reconnectRealtime);
    }
    connect(m_preferences, &UserPreferences::changed, this, &SelvaneShell::applyRingtone);
    // The announcer is the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    connect(m_reminder, &WaitingOrderReminder::reminderDue, m_state->announcer(),
            [announcer = m_state->announcer()](const SelvaneOrder &oldest) { announcer->remind(oldest); });
    // The ringtone is set before start(), so that it is in place before the state begins its work;
    // the connections above are made by then as well, and catch what start() emits.
    applyRingtone();
    m_state->start();
    watchRealtime();
    watchRingtone();
    watchOrderArrival();
}

SelvaneShell::~SelvaneShell()
{
    // A shell that is deleted without an earlier dispose() still goes through the same teardown.
    dispose();
}

void SelvaneShell::dispose()
{
    if (!isShown())
        return;
    // The state is stopped first, ahead of the timer and the window's count, so the clean-up below
    // is not followed by fresh work from it.
    m_state->stop();
    m_oldestWaitingTick->stop();
    stopWatchingOrderArrival();
    // An empty count is sent only if one above zero may be on display.
    if (m_state->pendingOrderCount()->count() > 0)
        m_windowController.showPendingOrderCount(0, {}, {});
    holdInFront(false);
    // Every dialog opened over the portal goes with it, not only the order's: they sit on the window,
    // which shows the sign-in page next. The alert's flow resumes later and finds the shell gone.
    for (OverlayDialog *overlay : window()->findChildren<OverlayDialog *>(Qt::FindDirectChildrenOnly))
        overlay->done();
}

QWidget *SelvaneShell::currentPage() const
{
    // Null as long as no page has been set.
    return m_pageArea->page();
}

void SelvaneShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void SelvaneShell::showEvent(QShowEvent *event)
{
    // A rebuild that was skipped while the window was hidden is made up for here. The queued call
    // is dropped if the shell is deleted before it runs.
    QWidget::showEvent(event);
    // Built after the show has been handled, so that an alert bringing the window forward opens first.
    if (m_pageStale)
        QMetaObject::invokeMethod(this, &SelvaneShell::rebuild, Qt::QueuedConnection);
}

// Runs at construction and at each change of the preferences. The stored volume is a percentage,
// so 80 reaches the alert as 0.8; without an alert nothing happens.
void SelvaneShell::applyRingtone()
{
    // The alert is the root's, shared by the sessions that follow one another: each sets its own choice.
    if (m_orderAlert)
        m_orderAlert->setRingtone(ringtoneById(m_preferences->ringtoneId()).asset,
                                  m_preferences->ringtoneVolume() / 100.0);
}

void SelvaneShell::applyWidth()
{
    // The two thresholds are independent, so the sidebar and the top bar may switch at different
    // widths.
    m_sidebar->setExpanded(width() >= kExpandedSidebarFrom);
    m_topBar->setCompact(width() < kFullTopBarFrom);
}

void SelvaneShell::showPendingOrderCount()
{
    using namespace std::chrono;
    // A late answer after sign-out must not put a count back in the title.
    if (!isShown())
        return;
    const PendingOrderCount *pending = m_state->pendingOrderCount();
    const int count = pending->count();
    // The page's number doubles as the index into the sidebar's items, and the size check keeps
    // at() within the list.
    const QList<SidebarItem *> &items = m_sidebar->items();
    if (const int orders = int(PortalState::Page::Orders); items.size() > orders)
        items.at(orders)->setBadgeCount(count, pendingOrdersText(count));
    // Stays empty when no order is pending or the time is not valid; the window controller then
    // gets the count without an age.
    QString oldestWaiting;
    // The timer is stopped before the case is known, so no tick is left over once the last pending
    // order is gone.
    m_oldestWaitingTick->stop();
    if (const QDateTime since = pending->oldestWaitingSince(); count > 0 && since.isValid()) {
        const milliseconds age(since.msecsTo(QDateTime::currentDateTimeUtc()));
        oldestWaiting = oldestWaitingText(count, duration_cast<seconds>(age));
        // Again once the age reaches its next whole minute (a clock behind the backend's: one minute on).
        const milliseconds intoMinute = age > milliseconds::zero() ? age % minutes(1) : milliseconds::zero();
        // An order that has waited 200 s is 20 s into its minute, so the next run comes after 40
        // s, at 240 s. On an exact minute the remainder is 0 and the wait is a full 60 s, so the
        // interval does not drop to zero.
        m_oldestWaitingTick->start(minutes(1) - intoMinute);
    }
    m_windowController.showPendingOrderCount(count, pendingOrdersText(count), oldestWaiting);
}

void SelvaneShell::rebuild()
{
    if (!isShown())
        return;
    applyWidth();
    const PortalState::Page page = m_state->page();
    // The selection moves before the early returns below, so the sidebar is right even when no
    // page is built.
    m_sidebar->setSelectedIndex(int(page));
    // Nobody sees a page of a hidden window: it is built from the latest results once the window shows.
    m_pageStale = !isVisible() && m_shownPage.page.has_value();
    // The first page is built even in a hidden window, because m_shownPage.page has no value yet
    // and the flag stays false. The flag is worked out anew at each run, so the first rebuild in a
    // visible window clears it.
    if (m_pageStale)
        return;
    m_heapTrim.soon();
    // The order filter counts on the orders page alone: there a new filter means a new page even
    // with the same result, while elsewhere the empty string keeps it from causing a rebuild.
    const ShownPage inputs{page, m_state->resultOfPage(page),
                           page == PortalState::Page::Orders ? m_state->orderStatus() : QString()};
    // Leaving the page in place spares its widgets and whatever state they hold.
    if (inputs == m_shownPage)
        return;
    // False for the first page and for a reload, which replace at once. Orders to Orders with a
    // new result does not fade; Orders to Finances does.
    const bool anotherPage = m_shownPage.page.has_value() && inputs.page != m_shownPage.page;
    // Unsaved profile edits last while the profile page is on screen, also across its reloads.
    if (anotherPage && m_shownPage.page == PortalState::Page::Profile)
        m_profileDraft = std::make_shared<ProfileDraft>();
    // Updated after the checks above, which still need the previous page, and before buildPage(),
    // so that a rebuild() reached from in there finds equal inputs and stops.
    m_shownPage = inputs;
    // The page area takes ownership of the new page and deletes the outgoing one later, which
    // matters when this call began with a click inside the old page.
    m_pageArea->setPage(buildPage(), anotherPage);
}

// Makes the page for the current state. Most cases wrap a result and a function that builds the
// content in an AsyncPage, and share the retry connection at the end.
QWidget *SelvaneShell::buildPage()
{
    AsyncPage *page = nullptr;
    switch (m_state->page()) {
    case PortalState::Page::Dashboard:
        page = new AsyncPage(
            m_state->dashboardResult(),
            [this](const SelvaneDashboard &dashboard, QWidget *parent) {
                auto *content = new DashboardPage(dashboard, parent);
                // The day's chart reads the newest orders looked up, now and at each answer.
                const auto showNewest = [this, content] {
                    // Without looked-up orders yet, the chart is left as it is until the signal
                    // below arrives.
                    if (const auto &newest = m_state->newestOrders())
                        content->setNewestOrders(*newest, PortalState::kNewestOrdersPageSize);
                };
                showNewest();
                // With content as the context, the connection ends when the dashboard is deleted,
                // so the captured pointer cannot outlive it.
                connect(m_state, &PortalState::newestOrdersChanged, content, showNewest);
                connect(content, &DashboardPage::ordersRequested, m_state,
                        [this] { m_state->selectPage(PortalState::Page::Orders); });
                connect(content, &DashboardPage::financesRequested, m_state,
                        [this] { m_state->selectPage(PortalState::Page::Finances); });
                connect(content, &DashboardPage::orderOpened, this,
                        [this](const SelvaneOrder &order) { showOrderDetails(order); });
                return content;
            },
            m_pageArea);
        break;
    case PortalState::Page::Orders:
        // Returns at once, past the shared retry connection, because here the AsyncPage sits
        // inside the page and is connected where it is made.
        return buildOrdersPage();
    case PortalState::Page::Finances:
        page = new AsyncPage(
            m_state->financesResult(),
            [this](const SelvaneFinances &finances, QWidget *parent) {
                // The widget returned may hold the FinancesPage somewhere below it. findChild()
                // looks at descendants and gives null if there is none, in which case there is no
                // export to connect.
                QWidget *content = buildFinances(finances, parent);
                if (auto *financesPage = content->findChild<FinancesPage *>())
                    connect(financesPage, &FinancesPage::exportRequested, m_exports, &CsvExports::saveFinances);
                return content;
            },
            m_pageArea);
        break;
    case PortalState::Page::Establishments:
        page = new AsyncPage(
            m_state->establishmentsResult(),
            [](const QList<SelvaneEstablishment> &establishments, QWidget *parent) {
                return new EstablishmentsPage(establishments, parent);
            },
            m_pageArea);
        break;
    case PortalState::Page::Profile:
        // The profile is part of the dashboard's result, so both pages read the same one, and
        // reloading the dashboard after a save also refreshes this page.
        page = new AsyncPage(
            m_state->dashboardResult(),
            [this](const SelvaneDashboard &dashboard, QWidget *parent) {
                return buildProfile(dashboard.profile, parent);
            },
            m_pageArea);
        break;
    }
    connect(page, &AsyncPage::retryRequested, m_state, &PortalState::refreshCurrentPage);
    return page;
}

QWidget *SelvaneShell::buildProfile(const SelvaneProfile &profile, QWidget *parent)
{
    // The page goes with the shell, and the state with it: a save can only start while both are there.
    ProfileSaver saver = [state = m_state](QString name, QString email, QString zone) {
        return state->saveProfile(name, email, zone);
    };
    // The draft is shared, not copied: a page built by a reload gets the same object and so the
    // same unsaved edits, until rebuild() puts a new draft in place on leaving the profile.
    auto *page = new ProfilePage(profile, std::move(saver), m_windowController, *m_preferences,
                                 m_settings.printers.names(), m_keepAwake, m_profileDraft, parent);
    // The saved profile reaches the page through a new dashboard; the top bar keeps the session's.
    connect(page, &ProfilePage::saved, m_state, &PortalState::reloadDashboard);
    return page;
}

QWidget *SelvaneShell::buildOrdersPage()
{
    // Read once and captured by value, so the table is laid out for the page size in force when
    // this page was built.
    const int pageSize = m_state->orderPageSize();
    auto *page = new OrdersPage(
        m_state->orderStatus(),
        [this, pageSize](QWidget *parent) {
            // Only the list depends on the result; the OrdersPage around it, with its filter and
            // export, is made without waiting for it.
            auto *list = new AsyncPage(
                m_state->ordersResult(),
                [this, pageSize](const SelvaneOrderPage &orders, QWidget *listParent) {
                    auto *area = buildOrdersTable(orders, pageSize, listParent);
                    connect(area, &OrdersTableScroll::orderActivated, this,
                            [this](const SelvaneOrder &order) { showOrderDetails(order); });
                    connect(area, &OrdersTableScroll::pageChanged, m_state, &PortalState::setOrderPage);
                    connect(area, &OrdersTableScroll::pageSizeChanged, m_state,
                            &PortalState::setOrderPageSize);
                    return area;
                },
                parent);
            // The outer page is not an AsyncPage, so the list's retry is connected here instead of
            // in buildPage().
            connect(list, &AsyncPage::retryRequested, m_state, &PortalState::refreshCurrentPage);
            return list;
        },
        m_pageArea);
    connect(page, &OrdersPage::statusSelected, m_state, &PortalState::setOrderStatus);
    connect(page, &OrdersPage::exportRequested, m_exports, [this] {
        // The filter and search of the moment the merchant asked.
        m_exports->saveOrders([state = QPointer<PortalState>(m_state), status = m_state->orderStatus(),
                               query = m_state->orderQuery()](qint64 page, int pageSize) {
            // The export fetches its pages through this function and may still call it after the
            // shell and its state are gone. The guarded pointer is null by then, and the exception
            // ends the fetch instead of touching a deleted state.
            if (!state)
                throw SelvaneApiException(u"Impossible de charger les commandes."_s);
            // Status and query are the captured copies, so the pages of one export belong together
            // even if the merchant changes the filter meanwhile.
            return state->fetchOrders(status, query, page, pageSize);
        });
    });
    return page;
}

// Text and duration pass through unchanged from PortalState::messageDue; the colour is the same
// for these messages.
void SelvaneShell::showBottomMessage(const QString &text, std::chrono::milliseconds duration)
{
    // The message on screen, if any, gives way to this one; a page's message waits until it has gone.
    m_messages->showMessage(text, duration, AppColors::kInk, true);
}
