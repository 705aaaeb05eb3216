/*
 * Drives the portal's shell window with calls, clicks, keys and resizes, then checks its pages,
 * sidebar, top bar and profile menu, and the requests that reach a local HTTP server. That server
 * has no replies scripted, so the loads fail and most checks are about which requests were sent,
 * not about data. startShell() waits until the start requests are settled, and tests then read the
 * server's record from index kStartRequests on to see what their own actions caused. Requests run
 * side by side, so lists are sorted before they are compared. The realtime tests add a Socket.IO
 * peer, and the last test swaps the scripted server for the sandbox backend.
 */
#include "harness/await_task.h"
#include "support/backend_requests.h"
#include "support/sandbox_backend.h"
#include "support/scripted_desktop_host.h"
#include "support/scripted_http_server.h"
#include "support/socketio_peer.h"

#include "data/selvane_api.h"
#include "data/selvane_realtime.h"
#include "pages/dashboard/dashboard_page.h"
#include "pages/orders/orders_page.h"
#include "pages/orders/status_chip.h"
#include "pages/shell/brand_mark.h"
#include "pages/shell/profile_menu.h"
#include "pages/shell/profile_menu_button.h"
#include "pages/shell/profile_menu_entry.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/sidebar_item.h"
#include "pages/shell/top_bar.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/async_page.h"
#include "widgets/profile_avatar.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Operation names as backendOperations() reports them. Tests sort what was received before
// comparing, so expected lists must be written in alphabetical order: dashboard, establishments,
// finances, orders.
const QString kOrders = u"selvane_portal_orders"_s;
const QString kDashboard = u"selvane_portal_dashboard"_s;
const QString kFinances = u"selvane_portal_finances"_s;
const QString kEstablishments = u"selvane_portal_establishments"_s;
// The four data sets, and the orders waiting for validation looked up beside the announcing dashboard.
constexpr qsizetype kStartRequests = 5;

// The token must stay in step with the tests that look for it in the Authorization header and in
// the realtime handshake. profileFace() passes an empty name to see the phone number take its
// place.
SelvaneSession session(const QString &name = u"Awa Diop"_s)
{
    SelvaneProfile profile;
    profile.id = 3109;
    profile.name = name;
    profile.phone = u"+221 76 300 00 03"_s;
    return {u"token-awa"_s, profile};
}

// "status=… page=… size=… query=…" for each orders request from the `from`-th request on.
QStringList orderRequests(const ScriptedHttpServer &server, qsizetype from)
{
    // An empty search leaves the text ending in "query=", as in "status=all page=1 size=10
    // query=". Other operations are filtered out here, so a test that must rule them out also has
    // to check backendOperations().
    QStringList requests;
    for (const auto &body : backendBodies(server, kOrders, from)) {
        requests << u"status=%1 page=%2 size=%3 query=%4"_s.arg(QString::fromStdString(body["status"]))
                        .arg(body["page"].get<qint64>())
                        .arg(body["size"].get<qint64>())
                        .arg(QString::fromStdString(body["query"]));
    }
    return requests;
}

// Reads the name assistive tools would get, not the widget's own text. An object without an
// accessible interface gives an empty string, so the comparison fails instead of the test
// crashing.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// init() prepares only the server and the API. Each test builds its own shell, because width,
// profile and realtime service differ between tests.
class TestShell : public QObject
{
    Q_OBJECT

private:
    // Declared before the API and the shell that depend on it: members are destroyed in reverse
    // order, which matches the order cleanup() uses.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<SelvaneApi> m_api;
    // Has no desktop host behind it. The test that needs machine events builds its own controller
    // over a ScriptedDesktopHost.
    const SelvaneWindowController m_windowController;
    std::unique_ptr<SelvaneShell> m_shell;
    // How often the shell has asked to sign out since init(). The test only counts the signal, so
    // the shell stays up afterwards.
    int m_logouts = 0;

    // A shown shell whose four start requests have been answered (with failures: no reply is scripted).
    bool startShell(int width = 1280, const SelvaneSession &signedIn = session(),
                    SelvaneRealtimeService *realtime = nullptr)
    {
        m_shell = std::make_unique<SelvaneShell>(*m_api, signedIn, realtime, nullptr, m_windowController);
        connect(m_shell.get(), &SelvaneShell::logoutRequested, this, [this] { ++m_logouts; });
        m_shell->resize(width, 720);
        m_shell->show();
        // The count must be exactly kStartRequests: one request too many makes this time out and
        // return false, just as one too few does.
        return QTest::qWaitForWindowExposed(m_shell.get()) &&
               QTest::qWaitFor(
                   [this] {
                       // A request is recorded before its answer has been handled, so the count
                       // alone would let a test begin while results are still loading. The look-up
                       // beside the dashboard is covered by the count only.
                       return m_server->requests().size() == kStartRequests &&
                              !m_shell->state()->dashboardResult().isLoading() &&
                              !m_shell->state()->ordersResult().isLoading() &&
                              !m_shell->state()->financesResult().isLoading() &&
                              !m_shell->state()->establishmentsResult().isLoading();
                   },
                   10000);
    }

    // The requests received once things have settled: waits a little longer than the search delay.
    QStringList operationsAfterSettling(qsizetype from)
    {
        // A search waiting for its delay has sent nothing yet. Outlasting that delay is what lets
        // an empty list mean that no request was triggered.
        QTest::qWait(PortalState::kSearchDelayMs + 200);
        return backendOperations(*m_server, from);
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        // A failure here makes Qt Test skip the test function, so no shell is started against a
        // server that does not listen.
        QVERIFY(m_server->isListening());
        m_api = std::make_unique<SelvaneApi>(m_server->baseUrl());
        m_logouts = 0;
    }

    void cleanup()
    {
        // Users go before what they use: the shell works through the API, and the API talks to the
        // server. This also runs after a test that returned early on a failed check.
        m_shell.reset();
        m_api.reset();
        m_server.reset();
    }

    void startLoadsTheFourDataSetsWithTheToken()
    {
        QVERIFY(startShell());
        QStringList operations = backendOperations(*m_server);
        operations.sort();
        QCOMPARE(operations, QStringList({kDashboard, kEstablishments, kFinances, kOrders, kOrders}));
        // Covers all five requests, the look-up included.
        for (const RecordedHttpRequest &request : m_server->requests())
            QCOMPARE(request.header("authorization"), "Bearer token-awa"_ba);
        QStringList orders = orderRequests(*m_server, 0);
        orders.sort();
        // The page on screen, and the newest orders of every status looked up beside the dashboard.
        QCOMPARE(orders, QStringList({u"status=all page=1 size=10 query="_s,
                                      u"status=all page=1 size=100 query="_s}));
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Dashboard);
        // Nothing was scripted: the dashboard shows its error state with the backend's failure.
        auto *page = qobject_cast<AsyncPage *>(m_shell->currentPage());
        QVERIFY(page);
        // QCOMPARE compares the text of two C strings, not their addresses. Going by class name
        // spares this test the view's header.
        QCOMPARE(page->currentView()->metaObject()->className(), "ErrorState");
    }

    void typingSearchesOnceAfterTheDelay()
    {
        QVERIFY(startShell());
        m_shell->selectPage(PortalState::Page::Finances);
        QLineEdit *field = m_shell->topBar()->searchField();
        QVERIFY(field);
        // Three key presses make three queries, "f", "fa" and "fat". The state takes each one at
        // once, while the request and the move to the orders page wait for the delay. The checks
        // that follow run before it has passed.
        QTest::keyClicks(field, u"fat"_s);
        QCOMPARE(m_shell->state()->orderQuery(), u"fat"_s);
        QCOMPARE(m_server->requests().size(), kStartRequests);
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Finances);

        // Waiting for the first request is not enough to show there is only one. The settling wait
        // on the next line would catch late ones for "f" or "fa".
        QTRY_COMPARE(m_server->requests().size(), kStartRequests + 1);
        QCOMPARE(operationsAfterSettling(kStartRequests), QStringList{kOrders});
        QCOMPARE(orderRequests(*m_server, kStartRequests),
                 QStringList{u"status=all page=1 size=10 query=fat"_s});
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Orders);
        QVERIFY(qobject_cast<OrdersPage *>(m_shell->currentPage()));
    }

    void searchingGoesBackToTheFirstOrderPage()
    {
        QVERIFY(startShell());
        // Changing the page sends its request without the search delay, so page 4 is asked for
        // before the search replaces it with page 1. Both requests are expected, and the state
        // ends on page 1.
        m_shell->setOrderPage(4);
        m_shell->search(u"diop"_s);
        QTRY_COMPARE(m_server->requests().size(), kStartRequests + 2);
        QStringList requests = orderRequests(*m_server, kStartRequests);
        requests.sort();
        QCOMPARE(requests, QStringList({u"status=all page=1 size=10 query=diop"_s,
                                        u"status=all page=4 size=10 query="_s}));
        QCOMPARE(m_shell->state()->orderPage(), 1);
    }

    void switchingPagesSendsNoRequest()
    {
        QVERIFY(startShell());
        QWidget *dashboard = m_shell->currentPage();
        using enum PortalState::Page;
        // The round ends on the dashboard, where it began, so the check after the loop compares
        // two dashboard widgets: coming back builds a new one from the result already held,
        // without loading again.
        for (PortalState::Page page : {Finances, Dashboard, Establishments, Orders, Profile, Dashboard}) {
            m_shell->selectPage(page);
            QCOMPARE(m_shell->state()->page(), page);
        }
        QVERIFY(m_shell->currentPage() != dashboard);
        QCOMPARE(operationsAfterSettling(kStartRequests), QStringList());
    }

    void orderQueryRules_data()
    {
        // An action is a verb and a value separated by a space, such as "size 20". The second
        // column lists the requests that the whole sequence must cause beyond the start requests.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("requests");
        // The second "page 3" equals the current page and sends nothing, so two actions give one
        // request.
        QTest::newRow("page 3 twice")
            << QStringList{u"page 3"_s, u"page 3"_s} << QStringList{u"status=all page=3 size=10 query="_s};
        QTest::newRow("page 0") << QStringList{u"page 0"_s} << QStringList();
        QTest::newRow("page 1 is the current one") << QStringList{u"page 1"_s} << QStringList();
        // Choosing the selected filter again still goes back to page 1 and sends a request, unlike
        // choosing the current size again, which sends none.
        QTest::newRow("the selected filter again")
            << QStringList{u"page 3"_s, u"status all"_s}
            << QStringList{u"status=all page=3 size=10 query="_s, u"status=all page=1 size=10 query="_s};
        // Size 20 asks for page 1 at once, page 5 keeps that size, and the new filter goes back to
        // page 1 while still asking for 20 orders: three actions, three requests.
        QTest::newRow("another filter keeps the size")
            << QStringList{u"size 20"_s, u"page 5"_s, u"status delivered"_s}
            << QStringList{u"status=all page=1 size=20 query="_s, u"status=all page=5 size=20 query="_s,
                           u"status=delivered page=1 size=20 query="_s};
        QTest::newRow("size 10 again") << QStringList{u"size 10"_s} << QStringList();
        QTest::newRow("size 20 from page 3")
            << QStringList{u"page 3"_s, u"size 20"_s}
            << QStringList{u"status=all page=3 size=10 query="_s, u"status=all page=1 size=20 query="_s};
    }

    void orderQueryRules()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, requests);
        QVERIFY(startShell());
        m_shell->selectPage(PortalState::Page::Orders);
        for (const QString &action : std::as_const(actions)) {
            const QStringList parts = action.split(u' ');
            // Whatever is neither "page" nor "size" is taken as a status, so a misspelt verb in a
            // data row would set a filter instead of failing.
            if (parts[0] == u"page")
                m_shell->setOrderPage(parts[1].toLongLong());
            else if (parts[0] == u"size")
                m_shell->setOrderPageSize(parts[1].toInt());
            else
                m_shell->setOrderStatus(parts[1]);
        }
        QTRY_COMPARE(m_server->requests().size(), kStartRequests + requests.size());
        // Rows that expect no request pass the line above at once. This wait is what gives an
        // unwanted request time to arrive and fail them.
        QTest::qWait(200);
        // The requests run side by side: they may arrive in any order.
        QStringList received = orderRequests(*m_server, kStartRequests);
        received.sort();
        requests.sort();
        QCOMPARE(received, requests);
        // orderRequests() sees orders requests only. Counting all operations shows that paging and
        // filtering reload nothing else, such as the dashboard.
        QCOMPARE(backendOperations(*m_server, kStartRequests).size(), requests.size());
    }

    void aNewOrderRequestReplacesThePage()
    {
        QVERIFY(startShell());
        m_shell->selectPage(PortalState::Page::Orders);
        QWidget *before = m_shell->currentPage();
        m_shell->setOrderStatus(u"in_progress"_s);
        // Checked without returning to the event loop: the page is replaced and the result set to
        // loading within the setOrderStatus() call itself.
        QVERIFY(m_shell->currentPage() != before);
        QVERIFY(m_shell->state()->ordersResult().isLoading());
        QCOMPARE(m_shell->state()->orderStatus(), u"in_progress"_s);
    }

    // Nobody sees the page of a hidden window (closed to the tray): a reload there builds nothing until the
    // window shows again, and then the latest result is built.
    void aHiddenWindowBuildsItsPageWhenShown()
    {
        QVERIFY(startShell());
        m_shell->selectPage(PortalState::Page::Orders);
        // A QPointer turns null if the old page is deleted, so the later comparison cannot be
        // misled by a new page allocated at the same address.
        const QPointer<QWidget> before = m_shell->currentPage();
        m_shell->hide();
        // Two causes of a reload while hidden, a new filter and a refresh. Neither may replace the
        // page.
        m_shell->setOrderStatus(u"in_progress"_s);
        m_shell->refreshCurrentPage();
        QCOMPARE(m_shell->currentPage(), before.data());

        m_shell->show();
        QTRY_VERIFY(m_shell->currentPage() != before.data());
        auto *header = m_shell->currentPage()->findChild<OrdersHeader *>();
        QVERIFY(header);
        // The filter was set while the window was hidden, so its chip being selected shows the
        // page was built from the current state and not from what was on screen before hiding.
        QVERIFY(header->chips().at(1)->isSelected());
    }

    void refreshReloadsThePageOnScreen_data()
    {
        QTest::addColumn<PortalState::Page>("page");
        QTest::addColumn<QStringList>("operations");
        // The dashboard comes with the orders waiting for validation, for the announcement.
        QTest::newRow("dashboard") << PortalState::Page::Dashboard << QStringList{kDashboard, kOrders};
        QTest::newRow("orders") << PortalState::Page::Orders << QStringList{kOrders};
        QTest::newRow("finances") << PortalState::Page::Finances << QStringList{kFinances};
        QTest::newRow("establishments") << PortalState::Page::Establishments << QStringList{kEstablishments};
        QTest::newRow("profile, built from the dashboard")
            << PortalState::Page::Profile << QStringList{kDashboard, kOrders};
    }

    void refreshReloadsThePageOnScreen()
    {
        QFETCH(PortalState::Page, page);
        QFETCH(QStringList, operations);
        QVERIFY(startShell());
        m_shell->selectPage(page);
        QTest::mouseClick(m_shell->topBar()->refreshButton(), Qt::LeftButton);
        // Waits for the expected number first. operationsAfterSettling() then waits on, so a
        // request for another data set would show up in the comparison.
        QTRY_COMPARE(m_server->requests().size(), kStartRequests + operations.size());
        QStringList received = operationsAfterSettling(kStartRequests);
        received.sort();
        QCOMPARE(received, operations);
    }

    void widthThresholds_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("expandedSidebar");
        QTest::addColumn<bool>("compactTopBar");
        // Each threshold is tested on both sides. The sidebar is expanded from 1080 up and the top
        // bar is full from 820 up, so widths from 820 to 1079 combine a compact sidebar with a
        // full top bar.
        QTest::newRow("1280") << 1280 << true << false;
        QTest::newRow("1080") << 1080 << true << false;
        QTest::newRow("1079") << 1079 << false << false;
        QTest::newRow("820") << 820 << false << false;
        QTest::newRow("819") << 819 << false << true;
    }

    void widthThresholds()
    {
        QFETCH(int, width);
        QFETCH(bool, expandedSidebar);
        QFETCH(bool, compactTopBar);
        QVERIFY(startShell(width));
        Sidebar *sidebar = m_shell->sidebar();
        QCOMPARE(sidebar->isExpanded(), expandedSidebar);
        // The expanded state is checked at once, but the width is retried because it may reach its
        // target later.
        QTRY_COMPARE(sidebar->width(), expandedSidebar ? Sidebar::kExpandedWidth : Sidebar::kCompactWidth);
        // The label is in the tooltip (with the entry's shortcut, which is there at any width).
        for (SidebarItem *item : sidebar->items())
            QVERIFY(item->toolTip().startsWith(item->item().label));
        TopBar *bar = m_shell->topBar();
        QCOMPARE(bar->isCompact(), compactTopBar);
        // A compact top bar has no search field at all, not a hidden one, so callers must expect
        // null below 820.
        QCOMPARE(bar->searchField() == nullptr, compactTopBar);
        QCOMPARE(bar->profileButton()->details()->isVisible(), !compactTopBar);
    }

    void narrowingDropsTheSearchText()
    {
        QVERIFY(startShell(1280));
        QTest::keyClicks(m_shell->topBar()->searchField(), u"18"_s);
        // 900 lies between the two thresholds: the sidebar shrinks, but the search field and its
        // text stay. At 800 the field goes, and the one created at 1280 starts empty.
        m_shell->resize(900, 720);
        QVERIFY(m_shell->topBar()->searchField());
        QTRY_VERIFY(!m_shell->sidebar()->isExpanded());
        QTRY_COMPARE(m_shell->sidebar()->width(), Sidebar::kCompactWidth);
        QCOMPARE(m_shell->topBar()->searchField()->text(), u"18"_s);

        m_shell->resize(800, 720);
        QTRY_VERIFY(!m_shell->topBar()->searchField());
        m_shell->resize(1280, 720);
        QTRY_VERIFY(m_shell->topBar()->searchField());
        QCOMPARE(m_shell->topBar()->searchField()->text(), QString());
        // The query outlives the field: the state still holds "18" although the new field is
        // empty, so the two may differ after a resize.
        QCOMPARE(m_shell->state()->orderQuery(), u"18"_s);
    }

    void sidebarSelectsPagesAndHighlightsNoneOnTheProfile()
    {
        QVERIFY(startShell());
        const QList<SidebarItem *> items = m_shell->sidebar()->items();
        // Guards the indexing below. The entries follow the page order, from the dashboard at 0 to
        // the establishments at 3; the profile has no entry, which is why none is highlighted
        // there.
        QCOMPARE(items.size(), 4);
        QTest::mouseClick(items[3], Qt::LeftButton);
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Establishments);
        QVERIFY(items[3]->isSelected());
        // Tapping the selected entry again keeps it selected.
        QTest::mouseClick(items[3], Qt::LeftButton);
        QVERIFY(items[3]->isSelected());

        m_shell->selectPage(PortalState::Page::Profile);
        for (SidebarItem *item : items)
            QVERIFY(!item->isSelected());
        QTest::mouseClick(items[0], Qt::LeftButton);
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Dashboard);
        QVERIFY(items[0]->isSelected());
    }

    void profileMenu()
    {
        QVERIFY(startShell());
        TopBar *bar = m_shell->topBar();
        QTest::mouseClick(bar->profileButton(), Qt::LeftButton);
        ProfileMenu *menu = bar->profileMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The popup may be wider than the card it draws, so the size limits and the position are
        // checked on cardRect() and not on the menu's own geometry.
        QVERIFY(menu->width() - menu->cardRect().width() >= 0);
        QVERIFY(menu->cardRect().width() >= ProfileMenu::kMinimumWidth);
        QVERIFY(menu->cardRect().width() <= ProfileMenu::kMaximumWidth);
        // The button and the popup belong to different windows, so their positions can only be
        // compared in global coordinates.
        const QPoint buttonBottom =
            bar->profileButton()->mapToGlobal(QPoint(0, bar->profileButton()->height()));
        QCOMPARE(menu->mapToGlobal(menu->cardRect().topLeft()).y(),
                 buttonBottom.y() + ProfileMenu::kOffsetBelowAnchor);

        // Closing without a choice does nothing.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!bar->profileMenu());
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Dashboard);
        QCOMPARE(m_logouts, 0);

        bar->openProfileMenu();
        QTest::mouseClick(bar->profileMenu()->profileEntry(), Qt::LeftButton);
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Profile);
        QTRY_VERIFY(!bar->profileMenu());

        bar->openProfileMenu();
        QTest::keyClick(bar->profileMenu()->profileEntry(), Qt::Key_Down);
        QTest::keyClick(bar->profileMenu()->logoutEntry(), Qt::Key_Return);
        // The total since init(): neither the Escape nor the profile choice above has added to it.
        QCOMPARE(m_logouts, 1);
        QCOMPARE(operationsAfterSettling(kStartRequests), QStringList());
    }

    void profileFace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("two words") << u"Awa Diop"_s << u"AD"_s << u"Awa Diop"_s;
        // Initials come from the first two words only and are put in capitals, while the displayed
        // name keeps its own case.
        QTest::newRow("three words") << u"jean paul sartre"_s << u"JP"_s << u"jean paul sartre"_s;
        // Without a name, the avatar falls back to "P" and the phone number is displayed instead.
        // In the menu's header the number then appears twice, as the name and on its own line.
        QTest::newRow("no name") << QString() << u"P"_s << u"+221 76 300 00 03"_s;
    }

    void profileFace()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(QString, displayName);
        QVERIFY(startShell(1280, session(name)));
        ProfileMenuButton *button = m_shell->topBar()->profileButton();
        QCOMPARE(button->avatar()->initialsText(), initials);
        QStringList shown;
        // The comparison covers the complete list of labels in child order, so an added or
        // reordered QLabel fails it too.
        for (QLabel *label : button->details()->findChildren<QLabel *>())
            shown << accessibleName(label);
        QCOMPARE(shown, QStringList({displayName, u"Partenaire"_s}));

        m_shell->topBar()->openProfileMenu();
        ProfileMenu *menu = m_shell->topBar()->profileMenu();
        QCOMPARE(menu->findChild<ProfileAvatar *>()->initialsText(), initials);
        QStringList header;
        for (QLabel *label : menu->findChildren<QLabel *>())
            header << accessibleName(label);
        QCOMPARE(header, QStringList({displayName, u"+221 76 300 00 03"_s}));
        menu->close();
    }

    void accessibleNames()
    {
        QVERIFY(startShell());
        const QList<SidebarItem *> items = m_shell->sidebar()->items();
        QStringList labels;
        for (SidebarItem *item : items) {
            labels << accessibleName(item);
            QCOMPARE(QAccessible::queryAccessibleInterface(item)->role(), QAccessible::Button);
        }
        QCOMPARE(labels,
                 QStringList({u"Vue d’ensemble"_s, u"Commandes"_s, u"Finances"_s, u"Établissements"_s}));
        QVERIFY(QAccessible::queryAccessibleInterface(items[0])->state().selected);
        QVERIFY(!QAccessible::queryAccessibleInterface(items[1])->state().selected);
        // Presses the entry through its accessible action, as a screen reader would, and expects
        // the same page change as from a click.
        QAccessible::queryAccessibleInterface(items[2])->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCOMPARE(m_shell->state()->page(), PortalState::Page::Finances);
        QCOMPARE(accessibleName(m_shell->sidebar()->findChild<BrandMark *>()), u"Selvane par Quenordis"_s);
        QCOMPARE(accessibleName(m_shell->topBar()->refreshButton()), u"Actualiser les données"_s);
        // The shortcut appears in the tooltip but not in the accessible name checked above.
        QCOMPARE(m_shell->topBar()->refreshButton()->toolTip(), u"Actualiser les données (F5)"_s);
        QCOMPARE(accessibleName(m_shell->topBar()->profileButton()), u"Menu du profil"_s);
        QCOMPARE(m_shell->topBar()->searchField()->placeholderText(), u"Rechercher une commande…"_s);

        m_shell->topBar()->openProfileMenu();
        ProfileMenu *menu = m_shell->topBar()->profileMenu();
        QCOMPARE(accessibleName(menu->profileEntry()), u"Mon profil"_s);
        QCOMPARE(accessibleName(menu->logoutEntry()), u"Se déconnecter"_s);
        menu->close();
    }

    void connectsTheRealtimeServiceAndLetsGoOnDisposal()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService realtime(peer.url());
        QVERIFY(startShell(1280, session(), &realtime));
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnectionCount(), 1, 10000);
        QCOMPARE(QString::fromStdString(peer.connections().first().auth["token"]), u"token-awa"_s);

        // Leaves a search waiting for its delay when the shell is disposed. The settling check
        // below shows that disposal cancels it: no request for "a" goes out.
        m_shell->search(u"a"_s);
        m_shell->dispose();
        // The service drops its socket within dispose(), whereas the peer notices the closed
        // connection a little later, hence the retry on the next line.
        QVERIFY(!realtime.socket());
        QTRY_COMPARE(peer.openConnectionCount(), 0);
        QCOMPARE(operationsAfterSettling(kStartRequests), QStringList());
        // The shell borrows the service: it is still usable.
        QVERIFY(!realtime.isDisposed());
    }

    // A wake from sleep or a change of network may leave the connection on a dead path that nothing
    // reports: a burst of them opens one new connection at once, whose resync reloads the data once.
    void aBurstOfWakesAndNetworkChangesReconnectsOnce()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService realtime(peer.url());
        ScriptedDesktopHost host;
        const SelvaneWindowController controller(&host);
        // Kept local and declared last, so it is destroyed before the controller, host, service
        // and peer it was given. It is not shown, yet it still sends the start requests.
        auto shell = std::make_unique<SelvaneShell>(*m_api, session(), &realtime, nullptr, controller);
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnectionCount(), 1, 10000);
        QTRY_COMPARE(m_server->requests().size(), kStartRequests);

        MachineEvents &machine = host.machineEvents();
        // Four signals are emitted back to back, with no return to the event loop in between, so
        // they reach the shell as one burst.
        Q_EMIT machine.resumed();
        for (int change = 0; change < 3; ++change)
            Q_EMIT machine.networkChanged();
        // connections() also counts those already closed: two in all with one open means the old
        // connection was given up for the new one.
        QTRY_COMPARE(peer.connections().size(), 2);
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        QTRY_COMPARE(m_server->requests().size(), 2 * kStartRequests);
        // Outlasts both the reconnect and the reload delay, so a second connection or a second
        // round of five requests would have appeared before the final checks.
        QTest::qWait(PortalState::kReconnectQuietMs + PortalState::kRealtimeReloadDelayMs + 300);
        QCOMPARE(peer.connections().size(), 2);
        QCOMPARE(m_server->requests().size(), 2 * kStartRequests);
    }

    // The dashboard's chart of the day counts a new order once its reload and look-up have answered, in
    // orange while it waits, and in navy once it is validated here (only the dashboard is reloaded then).
    void theChartOfTheDayFollowsNewAndValidatedOrders()
    {
        SandboxBackend sandbox;
        QVERIFY2(sandbox.start(0), qPrintable(sandbox.errorString()));
        // Replaces the API from init() before a shell exists to use it. startShell() is of no use
        // here, as it counts requests on the scripted server, which the sandbox's traffic does not
        // reach.
        m_api = std::make_unique<SelvaneApi>(sandbox.url());
        const SelvaneSession owner =
            awaitTask(m_api->login(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        m_shell = std::make_unique<SelvaneShell>(*m_api, owner, nullptr, nullptr, m_windowController);
        m_shell->resize(1280, 720);
        m_shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_shell.get()));
        // Looks the chart up on each call, because a reload replaces the page and a pointer kept
        // from before would dangle.
        const auto chart = [this]() -> DayOrdersChart * {
            const auto *page = m_shell->currentPage() ? m_shell->currentPage()->findChild<DashboardPage *>() : nullptr;
            return page ? page->dayOrders() : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(chart() && m_shell->state()->newestOrders().has_value(), 10000);
        // It reads the look-up's orders, not only the few recent ones of the dashboard.
        QTRY_COMPARE(chart()->shown().ordersRead, int(m_shell->state()->newestOrders()->orders.size()));
        // Makes sure the two sources differ in size; otherwise the equality above could not tell
        // which one the chart reads.
        QVERIFY(chart()->shown().ordersRead > m_shell->state()->dashboardResult().value().recentOrders.size());
        // While a reload shows the loading state there is no chart: -1.
        const auto total = [&chart] { return chart() ? chart()->shown().total() : -1; };
        // Adds up the waiting orders over the whole chart. The -1 cannot pass for a real count, so
        // a retry carries on through a reload.
        const auto waiting = [&chart] {
            const DayOrdersChart *shown = chart();
            return shown ? std::accumulate(shown->shown().waiting.cbegin(), shown->shown().waiting.cend(), 0) : -1;
        };
        // The day may already hold orders, so the checks are relative. The total goes from T to T
        // + 1 and stays there, while the waiting count goes from W to W + 1 and back to W.
        const int totalBefore = total();
        const int waitingBefore = waiting();

        const nlohmann::json created = sandbox.createOrder(41);
        const qint64 orderId = created["delivery_id"].get<qint64>();
        // The shell has no realtime service in this test, so the event that announces the order is
        // handed to it directly.
        m_shell->handleRealtimeEvent(SelvaneRealtimeEvent::newOrder(orderId, 41));
        QTRY_COMPARE_WITH_TIMEOUT(total(), totalBefore + 1, 10000);
        QTRY_COMPARE(waiting(), waitingBefore + 1);

        SelvaneOrder order;
        order.id = orderId;
        order.foodSelvaneId = 41;
        awaitTask(m_shell->state()->validateOrder(order, 20));
        // The order is validated through the state and not through a dialog, so the test itself
        // reports the validation that triggers the dashboard reload.
        m_shell->state()->handleOrderValidated();
        QTRY_COMPARE_WITH_TIMEOUT(waiting(), waitingBefore, 10000);
        // The validated order changes colour but is still one of the day's orders, so the total
        // must not drop.
        QCOMPARE(total(), totalBefore + 1);
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
