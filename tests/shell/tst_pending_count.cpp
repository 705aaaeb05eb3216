// Orders waiting for validation cannot be overlooked: their count follows the data the portal loads
// anyway (in the window title, on the "Commandes" entry and on the tray icon), and an alert that opens
// while the window is not in front asks the desktop for a notification.

#include "harness/await_task.h"
#include "support/page_fixtures.h"
#include "support/sandbox_backend.h"
#include "support/scripted_desktop_host.h"
#include "support/scripted_http_server.h"
#include "support/shell_fixture.h"
#include "support/test_paths.h"

#include "count_badge.h"
#include "host_tray.h"
#include "host_window.h"

#include "data/selvane_api.h"
#include "pages/formatting.h"
#include "pages/shell/new_order_notice.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/sidebar_item.h"
#include "pages/ticket/kitchen_ticket_button.h"
#include "portal/pending_order_count.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using fixtures::orderInState;

SelvaneOrder preparingOrder(qint64 id)
{
    return orderInState(id, u"preparing"_s, u"in_progress"_s);
}

using Ids = QList<qint64>;

QList<SelvaneOrder> pendingOrders(const Ids &ids)
{
    QList<SelvaneOrder> orders;
    for (const qint64 id : ids)
        orders << orderInState(id);
    return orders;
}

} // namespace

class TestPendingCount : public QObject, private ShellFixture
{
    Q_OBJECT

private:
    SidebarItem *ordersEntry() const { return shell->sidebar()->items().at(int(PortalState::Page::Orders)); }

    // Against the sandbox, answers take longer.
    bool dialogShows(qint64 orderId) { return ShellFixture::dialogShows(orderId, 10000); }

    // Closes the dialog on screen; no other follows it.
    void closeDialog()
    {
        const QPointer<OrderDetailsDialog> closing(shell->orderDialog());
        ShellFixture::closeDialog();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(!closing);
        QTRY_VERIFY(!shell->isDialogOpen());
    }

    // The title, the tray and the sidebar all say `count`.
    void expectCount(int count)
    {
        QTRY_COMPARE(host->pendingOrderCount(), count);
        QCOMPARE(shell->state()->pendingOrderCount()->count(), count);
        QCOMPARE(ordersEntry()->badgeCount(), count);
        // Without a count, assistive tools fall back to the tooltip.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(ordersEntry());
        QCOMPARE(accessible->text(QAccessible::Description),
                 count > 0 ? pendingOrdersText(count) : ordersEntry()->toolTip());
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void init() { startHostAndAlert(); }

    void cleanup() { tearDown(); }

    // How the answers the shell loads (recent orders, newest orders, order page) make one count: they
    // only add, and an order stops counting only when an answer shows it past waiting.
    void countRules_data()
    {
        QTest::addColumn<QList<Ids>>("pending");
        QTest::addColumn<QList<Ids>>("preparing");
        QTest::addColumn<Ids>("validatedHere");
        QTest::addColumn<int>("count");

        QTest::newRow("nothing loaded") << QList<Ids>{} << QList<Ids>{} << Ids{} << 0;
        QTest::newRow("one order in two answers counts once")
            << QList<Ids>{{1, 2}, {2, 3}} << QList<Ids>{{}, {}} << Ids{} << 3;
        QTest::newRow("an answer that leaves an order out does not stop it counting")
            << QList<Ids>{{1, 2, 3}, {3}} << QList<Ids>{{}, {}} << Ids{} << 3;
        QTest::newRow("a strict backend's look-up lists none of them: they still count")
            << QList<Ids>{{1, 2}, {}} << QList<Ids>{{}, {7}} << Ids{} << 2;
        QTest::newRow("seen preparing in a newer answer: no longer waiting")
            << QList<Ids>{{1, 2}, {}} << QList<Ids>{{}, {2}} << Ids{} << 1;
        // An answer sent before the validation but arriving after it does not bring the order back.
        QTest::newRow("a late older answer cannot revive a settled order")
            << QList<Ids>{{}, {1, 2}} << QList<Ids>{{1}, {}} << Ids{} << 1;
        QTest::newRow("validated here, before any reload")
            << QList<Ids>{{1, 2}} << QList<Ids>{{}} << Ids{1} << 1;
    }

    void countRules()
    {
        QFETCH(QList<Ids>, pending);
        QFETCH(QList<Ids>, preparing);
        QFETCH(Ids, validatedHere);
        QFETCH(int, count);

        PendingOrderCount counter;
        QSignalSpy changes(&counter, &PendingOrderCount::countChanged);
        for (qsizetype i = 0; i < pending.size(); ++i) {
            QList<SelvaneOrder> orders = pendingOrders(pending.at(i));
            for (const qint64 id : preparing.at(i))
                orders << preparingOrder(id);
            counter.takeOrders(orders);
        }
        for (const qint64 id : validatedHere)
            counter.markValidated(id, 20);
        QCOMPARE(counter.count(), count);
        // Only changes are told.
        QCOMPARE(changes.isEmpty(), count == 0);
        if (!changes.isEmpty())
            QCOMPARE(changes.last().first().toInt(), count);
    }

    // How long the oldest waiting order has waited, as the title and the tray read it.
    void oldestWaitingText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << 600 << QString();
        QTest::newRow("one, just now") << 1 << 59 << u"en attente depuis moins d’une minute"_s;
        QTest::newRow("a clock behind the backend's") << 2 << -90 << u"la plus ancienne attend depuis moins d’une minute"_s;
        QTest::newRow("minutes are whole") << 2 << 6 * 60 + 59 << u"la plus ancienne attend depuis 6 min"_s;
        QTest::newRow("one, in minutes") << 1 << 59 * 60 << u"en attente depuis 59 min"_s;
        QTest::newRow("hours") << 3 << 65 * 60 << u"la plus ancienne attend depuis 1 h 05"_s;
        QTest::newRow("days") << 2 << 50 * 3600 << u"la plus ancienne attend depuis 2 j"_s;
    }

    void oldestWaitingText()
    {
        QFETCH(int, count);
        QFETCH(int, ageSeconds);
        QFETCH(QString, text);
        QCOMPARE(::oldestWaitingText(count, std::chrono::seconds(ageSeconds)), text);
    }

    // The oldest waiting order is the oldest by creation; it moves on when that one is settled, and an
    // order whose answer gave no creation time counts from when it was first seen.
    void theOldestWaitingOrder()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<SelvaneOrder> orders = pendingOrders({1, 2, 3});
        orders[0].createdAt = now.addSecs(-5 * 60);
        orders[1].createdAt = now.addSecs(-9 * 60);
        orders[2].createdAt = selvaneEpoch();

        PendingOrderCount counter;
        QSignalSpy moves(&counter, &PendingOrderCount::oldestWaitingSinceChanged);
        QVERIFY(!counter.oldestWaitingSince().isValid());
        counter.takeOrders(orders);
        QCOMPARE(counter.oldestWaitingSince(), orders[1].createdAt);
        QCOMPARE(moves.size(), 1);

        counter.markValidated(2, 20);
        QCOMPARE(counter.oldestWaitingSince(), orders[0].createdAt);
        counter.takeOrders({preparingOrder(1)});
        const QDateTime firstSeen = counter.oldestWaitingSince();
        QVERIFY(firstSeen >= now && firstSeen <= QDateTime::currentDateTimeUtc());
        // Seen again later: still counted from the first time.
        QTest::qWait(20);
        counter.takeOrders(pendingOrders({3}));
        QCOMPARE(counter.oldestWaitingSince(), firstSeen);
        counter.markValidated(3, 20);
        QVERIFY(!counter.oldestWaitingSince().isValid());
        QCOMPARE(moves.size(), 4);
    }

    // Against the sandbox: two orders wait when the portal opens; one is validated in its alert, a new one
    // comes, and the merchant validates the rest elsewhere. Signing out clears the count.
    void theCountFollowsAnnouncementsValidationAndReloads()
    {
        SandboxBackend sandbox;
        QVERIFY2(sandbox.start(2), qPrintable(sandbox.errorString()));
        api = std::make_unique<SelvaneApi>(sandbox.url());
        const SelvaneSession session =
            awaitTask(api->login(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        QVERIFY(showShell(session));

        // At start: both waiting (created 8 and 4 minutes ago), the oldest opened as an alert.
        expectCount(2);
        QCOMPARE(host->oldestWaitingText(), u"la plus ancienne attend depuis 8 min"_s);
        QTRY_VERIFY(shell->orderDialog() && shell->orderDialog()->isVisible());
        OrderDetailsDialog *ringing = shell->orderDialog();
        const SelvaneOrder alertOrder = ringing->order();
        const qint64 first = alertOrder.id;
        const qsizetype shownBefore = host->pendingOrderCounts().size();

        // Validated in the alert: one fewer at once, and the reload that follows agrees. The other one
        // rings next; closed without validating, it stays counted.
        ringing->validateOrder();
        expectCount(1);
        QTRY_COMPARE(host->oldestWaitingText(), u"en attente depuis 4 min"_s);
        QTRY_VERIFY(shell->orderDialog() && shell->orderDialog()->isVisible() &&
                    shell->orderDialog()->order().id != first);
        closeDialog();
        QTRY_VERIFY(!shell->state()->dashboardResult().isLoading());
        QTest::qWait(200);
        QCOMPARE(host->pendingOrderCount(), 1);
        QVERIFY(!host->pendingOrderCounts().mid(shownBefore).contains(2));

        // A new order: the realtime reload finds it; closing its alert without validating keeps it counted.
        const qint64 created = sandbox.createOrder()["delivery_id"].get<qint64>();
        shell->handleRealtimeEvent(SelvaneRealtimeEvent::newOrder(created, 41));
        QVERIFY(dialogShows(created));
        expectCount(2);
        closeDialog();
        QCOMPARE(shell->state()->pendingOrderCount()->count(), 2);

        // Both validated from another device: the next refresh drops them.
        const SelvaneDashboard now = awaitTask(api->dashboard(session.token));
        for (const SelvaneOrder &waiting : now.recentOrders) {
            if (waiting.isPendingValidation())
                awaitTask(api->validateOrder(session.token, waiting.id, waiting.foodSelvaneId, 15));
        }
        shell->refreshCurrentPage();
        expectCount(0);
        QVERIFY(ordersEntry()->accessibleDescription().isEmpty());

        // The first order, opened again from a list, still knows its preparation time for its ticket.
        QCOMPARE(shell->state()->pendingOrderCount()->validatedMinutes(first), std::optional<int>(30));
        SelvaneOrder validated = alertOrder;
        validated.foodOrderStatus = u"preparing"_s;
        validated.status = u"in_progress"_s;
        shell->showOrderDetails(validated);
        QVERIFY(dialogShows(first));
        QCOMPARE(shell->orderDialog()->ticketButton()->preparationMinutes(), std::optional<int>(30));
        closeDialog();

        // Signing out with an order waiting takes the count away from the title and the tray.
        const qint64 last = sandbox.createOrder()["delivery_id"].get<qint64>();
        shell->handleRealtimeEvent(SelvaneRealtimeEvent::newOrder(last, 41));
        QVERIFY(dialogShows(last));
        expectCount(1);
        shell.reset();
        QCOMPARE(host->pendingOrderCount(), 0);
    }

    // The host shows the count in the window title, on the tray icon and in its tooltip.
    void theHostShowsTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("oldestWaiting");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("none") << 0 << QString() << u"Selvane"_s << u"Selvane Quenordis"_s;
        QTest::newRow("one") << 1 << QString() << u"(1) Selvane"_s << u"Selvane Quenordis — 1 commande à valider"_s;
        QTest::newRow("two, with the oldest's age")
            << 2 << u"la plus ancienne attend depuis 6 min"_s << u"(2) Selvane — la plus ancienne attend depuis 6 min"_s
            << u"Selvane Quenordis — 2 commandes à valider, la plus ancienne attend depuis 6 min"_s;
        QTest::newRow("twelve") << 12 << QString() << u"(12) Selvane"_s << u"Selvane Quenordis — 12 commandes à valider"_s;
    }

    void theHostShowsTheCount()
    {
        QFETCH(int, count);
        QFETCH(QString, oldestWaiting);
        QFETCH(QString, title);
        QFETCH(QString, toolTip);
        HostWindow window({}, [](const QStringList &, const SelvaneEntryServices &, QWidget *parent) {
            return new QWidget(parent);
        });
        // A count given before the tray exists reaches it once it does.
        window.showPendingOrderCount(count, pendingOrdersText(count), oldestWaiting);
        QVERIFY(window.start());
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.tray()->icon().toolTip(), toolTip);

        const QImage plain = window.windowIcon().pixmap(32).toImage();
        const QImage shown = window.tray()->icon().icon().pixmap(32).toImage();
        QCOMPARE(shown == plain, count == 0);
        // The badge covers the top right corner in the portal's red.
        QCOMPARE(redInTopRightCorner(shown) > redInTopRightCorner(plain) + 30, count > 0);

        // Back to none: title and tray as they were.
        window.showPendingOrderCount(0, {}, {});
        QCOMPARE(window.windowTitle(), u"Selvane"_s);
        QCOMPARE(window.tray()->icon().toolTip(), u"Selvane Quenordis"_s);
        QVERIFY(window.tray()->icon().icon().pixmap(32).toImage() == plain);
        quitWindow(window);
    }

    // An alert asks for a notification only when the merchant cannot see the window.
    void aNotificationOnlyWhenTheWindowIsNotInFront_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("notified");
        QTest::newRow("active") << u"active"_s << false;
        QTest::newRow("another window active") << u"behind"_s << true;
        QTest::newRow("minimised") << u"minimised"_s << true;
        QTest::newRow("hidden") << u"hidden"_s << true;
    }

    void aNotificationOnlyWhenTheWindowIsNotInFront()
    {
        QFETCH(QString, state);
        QFETCH(bool, notified);
        ScriptedHttpServer server;
        api = std::make_unique<SelvaneApi>(server.baseUrl());
        QVERIFY(showShell(SelvaneSession{u"token-fatou"_s, {}}));
        // What the host program does when asked to bring the window forward.
        host->onRestore([this] {
            shell->showNormal();
            shell->activateWindow();
        });
        QWidget other;
        other.resize(300, 200);
        if (state == u"active") {
            shell->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shell.get()));
        } else if (state == u"behind") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (state == u"minimised") {
            shell->showMinimized();
            QTRY_VERIFY(shell->isMinimized());
        } else {
            shell->hide();
        }
        QCOMPARE(isWindowInFront(shell.get()), !notified);

        shell->announcePendingOrder({orderInState(18391)});
        QVERIFY(dialogShows(18391));
        QCOMPARE(host->restoreCount(), 1);
        QCOMPARE(host->notifications().size(), notified ? 1 : 0);
        if (notified) {
            QCOMPARE(host->notifications().first().title, u"Nouvelle commande #QN-18391"_s);
            QCOMPARE(host->notifications().first().text, u"Chez Fatou · "_s + formatCfa(7500));
        }
        closeDialog();

        // An order opened from a list is no alert: no notification, even behind another window.
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        shell->showOrderDetails(orderInState(18392));
        QTRY_VERIFY(shell->orderDialog() && shell->orderDialog()->order().id == 18392);
        QCOMPARE(host->notifications().size(), notified ? 1 : 0);
        QCOMPARE(host->restoreCount(), 1);
    }

    // The host side of a notification: the tray shows it where it can, the taskbar entry asks for
    // attention, and activating the notification brings the window back.
    void activatingTheNotificationBringsTheWindowBack()
    {
        HostWindow window({}, [](const QStringList &, const SelvaneEntryServices &, QWidget *parent) {
            return new QWidget(parent);
        });
        QSignalSpy shown(&window, &HostWindow::firstFrameShown);
        QVERIFY(window.start());
        QVERIFY(shown.wait(5000));
        window.hide();
        window.notifyNewOrder(u"Nouvelle commande #QN-18391"_s, u"Chez Fatou · 7 500 F CFA"_s);
        QVERIFY(!window.isVisible());
        Q_EMIT window.tray()->icon().messageClicked();
        QTRY_VERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        quitWindow(window);
    }

    // The badges, for a person to look at.
    void screenshots()
    {
        ScriptedHttpServer server;
        api = std::make_unique<SelvaneApi>(server.baseUrl());
        QVERIFY(showShell(SelvaneSession{u"token-fatou"_s, {}}));
        shell->state()->pendingOrderCount()->takeOrders(pendingOrders({1, 2, 3}));
        QTRY_COMPARE(ordersEntry()->badgeCount(), 3);
        QTest::qWait(300);
        const QString expanded = testOutputPath(u"pending_count_sidebar_expanded.png"_s);
        QVERIFY(shell->sidebar()->grab().save(expanded));
        shell->resize(1000, 720);
        QTRY_COMPARE(shell->sidebar()->width(), Sidebar::kCompactWidth);
        const QString compact = testOutputPath(u"pending_count_sidebar_compact.png"_s);
        QVERIFY(shell->sidebar()->grab().save(compact));

        const QIcon tray = iconWithCountBadge(QIcon(u":/branding/quenordis-light.png"_s), 3);
        QImage icons(3 * 72, 72, QImage::Format_ARGB32);
        icons.fill(Qt::white);
        QPainter painter(&icons);
        int left = 0;
        for (const int side : {16, 32, 64}) {
            painter.drawPixmap(left + 4, 4, tray.pixmap(side));
            left += 72;
        }
        painter.end();
        const QString trayPath = testOutputPath(u"pending_count_tray_icon.png"_s);
        QVERIFY(icons.save(trayPath));
        qInfo("%s\n%s\n%s", qPrintable(expanded), qPrintable(compact), qPrintable(trayPath));
    }

private:
    static int redInTopRightCorner(const QImage &image)
    {
        int red = 0;
        for (int y = 0; y < image.height() / 2; ++y) {
            for (int x = image.width() / 2; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                red += qAbs(pixel.red() - 0xC5) < 30 && qAbs(pixel.green() - 0x3B) < 30 &&
                       qAbs(pixel.blue() - 0x32) < 30 && pixel.alpha() > 200;
            }
        }
        return red;
    }

    // Lets the host release its application before the window goes.
    static void quitWindow(HostWindow &window)
    {
        QSignalSpy finished(&window, &HostWindow::quitFinished);
        window.quit();
        QVERIFY(finished.count() == 1 || finished.wait(5000));
    }
};

QTEST_MAIN(TestPendingCount)
#include "tst_pending_count.moc"
