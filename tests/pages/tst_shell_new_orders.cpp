#include "support/backend_requests.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_http_server.h"
#include "support/scripted_desktop_host.h"
#include "support/socketio_peer.h"

#include "data/selvane_api.h"
#include "data/selvane_order_alert.h"
#include "data/selvane_realtime.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_theme.h"
#include "widgets/overlay_dialog.h"
#include "widgets/snackbar_host.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kShowWindow = u"restoreAndActivate"_s;

// With the default statuses the order counts as pending and is announced by announcePendingOrder.
SelvaneOrder order(qint64 id, const QString &kitchen = u"pending_validation"_s,
                   const QString &status = u"pending"_s)
{
    SelvaneOrder result;
    result.id = id;
    result.foodSelvaneId = 41;
    result.selvaneName = u"Chez Fatou"_s;
    result.foodOrderStatus = kitchen;
    result.status = status;
    result.customerName = u"Mariama Ba"_s;
    result.foodOrderAmount = 7500;
    result.netAmount = 6750;
    return result;
}

// Both status fields leave the pending state, so announcePendingOrder passes such an order over:
// {delivered(1), order(7), order(8)} announces 7 and 8.
SelvaneOrder delivered(qint64 id)
{
    return order(id, u"delivered"_s, u"delivered"_s);
}

} // namespace

class TestShellNewOrders : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<SelvaneApi> m_api;
    std::unique_ptr<ScriptedDesktopHost> m_window;
    SelvaneWindowController m_windowController;
    // Not owned: init hands the player over to m_alert, so this pointer must not be used once
    // m_alert is reset.
    ScriptedAudioPlayer *m_player = nullptr;
    std::unique_ptr<SelvaneOrderAlert> m_alert;
    std::unique_ptr<SelvaneShell> m_shell;

    // True once the window is exposed and the request count stands at four. Tests that count
    // requests rely on this wait, or a late start request would be taken for part of a reload.
    bool startShell(SelvaneRealtimeService *realtime = nullptr)
    {
        // Built here and not in init, so that a test can drop m_window first and start the shell
        // with a null host.
        m_windowController = SelvaneWindowController(m_window.get());
        m_shell = std::make_unique<SelvaneShell>(*m_api, SelvaneSession{u"token-fatou"_s, {}}, realtime,
                                                 m_alert.get(), m_windowController, [] {});
        m_shell->resize(1280, 720);
        m_shell->show();
        return QTest::qWaitForWindowExposed(m_shell.get()) &&
               QTest::qWaitFor([this] { return m_server->requests().size() == 4; }, 10000);
    }

    // Compares the id as well as the visibility, so that a previous dialog still on screen is not
    // taken for the expected one.
    bool dialogShows(qint64 orderId)
    {
        return QTest::qWaitFor(
            [&] {
                // Asked for again at each poll, because the shell replaces the dialog while this
                // waits.
                OrderDetailsDialog *dialog = m_shell->orderDialog();
                return dialog && dialog->isVisible() && dialog->order().id == orderId;
            },
            5000);
    }

    void closeDialog()
    {
        OrderDetailsDialog *dialog = m_shell->orderDialog();
        QVERIFY(dialog);
        QPushButton *close = nullptr;
        // The button is found by its visible label, so a change of that text has to be made here
        // too.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == u"Fermer")
                close = button;
        }
        QVERIFY(close);
        // The pointer turns null when the dialog is deleted, so the waits below accept a dialog
        // that is hidden as well as one already destroyed.
        const QPointer<OrderDetailsDialog> closing(dialog);
        QTest::mouseClick(close, Qt::LeftButton);
        // The next dialog (a queued alert) may already be on its way.
        QTRY_VERIFY(!closing || !closing->isVisible());
        // Also waits until the shell has let go of the old dialog, so that a following dialogShows
        // or isDialogOpen looks at the new state.
        QTRY_VERIFY(m_shell->orderDialog() != closing || !closing);
    }

    SnackbarHost *messages() const { return m_shell->bottomMessages(); }

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    // Qt Test runs this before each test and each data row, so request counts, host calls and play
    // counts start from zero.
    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        m_api = std::make_unique<SelvaneApi>(m_server->baseUrl());
        m_window = std::make_unique<ScriptedDesktopHost>();
        auto player = std::make_unique<ScriptedAudioPlayer>();
        // Taken before the move below, which leaves the unique_ptr empty.
        m_player = player.get();
        m_alert = std::make_unique<SelvaneOrderAlert>(std::move(player));
    }

    void cleanup()
    {
        // The shell goes first because it was given the API, the alert and the window controller,
        // which the later resets take away.
        m_shell.reset();
        // Let the dialog flows see that the shell is gone before the alert goes.
        QTest::qWait(50);
        m_alert.reset();
        m_window.reset();
        m_api.reset();
        m_server.reset();
    }

    void realtimeEvents_data()
    {
        QTest::addColumn<bool>("newOrder");
        // A 0 here means an event without an id; the test turns it into nullopt.
        QTest::addColumn<qint64>("deliveryId");
        QTest::addColumn<QString>("message");
        QTest::newRow("new order 512") << true << qint64(512) << u"Nouvelle commande #QNT-512 reçue"_s;
        QTest::newRow("new order without id") << true << qint64(0) << u"Nouvelle commande reçue"_s;
        QTest::newRow("resync") << false << qint64(0) << QString();
    }

    // Counts the requests in steps: 4 at the start, 1 for the page change, 4 for the reload, 9 in
    // all.
    void realtimeEvents()
    {
        QFETCH(bool, newOrder);
        QFETCH(qint64, deliveryId);
        QFETCH(QString, message);
        QVERIFY(startShell());
        m_shell->setOrderPage(3);
        // The page request has to arrive before the event, so that everything from index 5 on
        // belongs to the reload.
        QTRY_COMPARE(m_server->requests().size(), 5);

        const SelvaneRealtimeEvent event =
            newOrder
                ? SelvaneRealtimeEvent::newOrder(deliveryId ? std::optional(deliveryId) : std::nullopt, 41)
                : SelvaneRealtimeEvent::resync();
        m_shell->handleRealtimeEvent(event);
        // Compared without waiting: the message is set within the call, while the reload is still
        // held back by its delay.
        QCOMPARE(messages()->message(), message);
        QVERIFY(m_shell->isRealtimeReloadDelayRunning());

        // One reload of the four data sets; the order list keeps its query.
        QTRY_COMPARE(m_server->requests().size(), 9);
        QStringList operations = backendOperations(*m_server, 5);
        // Sorted because the four requests may arrive in any order.
        operations.sort();
        QCOMPARE(operations, QStringList({u"selvane_portal_dashboard"_s, u"selvane_portal_establishments"_s,
                                          u"selvane_portal_finances"_s, u"selvane_portal_orders"_s}));
        QCOMPARE(backendBodies(*m_server, u"selvane_portal_orders"_s, 5).first()["page"].get<int>(), 3);
    }

    // Three events 100 ms apart end in one reload, 4 + 4 = 8 requests; a reload for each would
    // give 4 + 12 = 16. The message is that of the last event.
    void aBurstOfEventsReloadsOnce()
    {
        QVERIFY(startShell());
        for (qint64 id : {601, 602, 603}) {
            m_shell->handleRealtimeEvent(SelvaneRealtimeEvent::newOrder(id, 41));
            QTest::qWait(100);
        }
        QCOMPARE(messages()->message(), u"Nouvelle commande #QNT-603 reçue"_s);
        QTRY_COMPARE(m_server->requests().size(), 8);
        // Twice the delay leaves time for a second reload to show itself before the count is
        // compared again.
        QTest::qWait(SelvaneShell::kRealtimeReloadDelayMs * 2);
        QCOMPARE(m_server->requests().size(), 8);
    }

    // Takes the whole path, from a Socket.IO peer through the real-time service to the shell,
    // where the other tests call handleRealtimeEvent directly.
    void notificationsOfTheRealtimeServerReachTheShell()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService realtime(peer.url());
        QVERIFY(startShell(&realtime));
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnectionCount(), 1, 10000);
        QVERIFY(peer.emitEvent(u"notification"_s, {{{"data",
                                                     {{"type", "food_order_pending_validation"},
                                                      {"delivery_id", 18391},
                                                      {"food_selvane_id", 41}}}}}));
        QTRY_COMPARE(messages()->message(), u"Nouvelle commande #QNT-18391 reçue"_s);
        QTRY_COMPARE(m_server->requests().size(), 8);

        // Once the shell is gone, events reach nobody.
        m_shell->dispose();
        QTRY_COMPARE(peer.openConnectionCount(), 0);
        // The test reconnects the service itself. Without an open connection the second event
        // could not arrive, and the unchanged message would prove nothing about the shell.
        realtime.connect(u"token-fatou"_s);
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        QVERIFY(peer.emitEvent(
            u"notification"_s,
            {{{"data", {{"type", "food_order_pending_validation"}, {"delivery_id", 18392}}}}}));
        QTest::qWait(500);
        QCOMPARE(messages()->message(), u"Nouvelle commande #QNT-18391 reçue"_s);
        QCOMPARE(m_server->requests().size(), 8);
    }

    void twoPendingOrdersOpenOneRingingDialog()
    {
        QVERIFY(startShell());
        m_shell->announcePendingOrder({delivered(1), order(7), order(8)});
        // Both ids are recorded at once, although a dialog opens for the first order alone.
        QCOMPARE(m_shell->announcedOrderIds(), QSet<qint64>({7, 8}));
        // Not before the next frame.
        QVERIFY(!m_shell->isDialogOpen());
        QVERIFY(dialogShows(7));
        QVERIFY(m_shell->orderDialog()->isAlert());
        QCOMPARE(m_window->calls(), QStringList{kShowWindow});
        QVERIFY(m_player->isPlaying());
        QVERIFY(m_player->isLooping());
        auto *overlay = OverlayDialog::of(m_shell->orderDialog());
        QVERIFY(overlay);
        // The overlay itself cannot be closed during an alert; closeDialog goes through the
        // dialog's own button.
        QVERIFY(!overlay->isClosable());

        closeDialog();
        QTRY_VERIFY(!m_player->isPlaying());
        // Gives a dialog for order 8 time to appear; it was recorded as announced but not queued.
        QTest::qWait(300);
        QVERIFY(!m_shell->isDialogOpen());
        QCOMPARE(m_window->callCount(kShowWindow), 1);

        // Neither is announced again while the shell lives.
        m_shell->announcePendingOrder({order(7), order(8)});
        QTest::qWait(300);
        QVERIFY(!m_shell->isDialogOpen());
    }

    void anAlertWaitsForTheDetailsDialogOnScreen()
    {
        QVERIFY(startShell());
        // Without the alert arguments the dialog neither raises the window nor plays a sound.
        m_shell->showOrderDetails(delivered(3));
        QVERIFY(dialogShows(3));
        QVERIFY(!m_shell->orderDialog()->isAlert());
        QVERIFY(m_window->calls().isEmpty());
        QCOMPARE(m_player->playCount(), 0);

        m_shell->announcePendingOrder({order(9)});
        QTest::qWait(200);
        QCOMPARE(m_shell->orderDialog()->order().id, 3);
        // The alert is held back with its ringing flag until the dialog of order 3 closes; opening
        // it empties the queue.
        QCOMPARE(m_shell->queuedAlertOrder()->id, 9);
        QVERIFY(m_shell->queuedAlertRings());

        closeDialog();
        QVERIFY(dialogShows(9));
        QVERIFY(m_shell->orderDialog()->isAlert());
        QCOMPARE(m_window->calls(), QStringList{kShowWindow});
        QTRY_VERIFY(m_player->isPlaying());
        QVERIFY(!m_shell->queuedAlertOrder());
    }

    // The queue holds one alert. Order 12 replaces order 11, yet the ringing asked for with 11 is
    // kept although 12 comes with false.
    void theLastQueuedAlertWinsAndKeepsRinging()
    {
        QVERIFY(startShell());
        m_shell->announcePendingOrder({order(10)});
        QVERIFY(dialogShows(10));
        m_shell->showOrderDetails(order(11), true, true);
        m_shell->showOrderDetails(order(12), true, false);
        QCOMPARE(m_shell->queuedAlertOrder()->id, 12);
        QVERIFY(m_shell->queuedAlertRings());

        closeDialog();
        QVERIFY(dialogShows(12));
        QTRY_VERIFY(m_player->isPlaying());
        // Raised once for order 10 and once for order 12; order 11 was replaced before it could
        // open.
        QCOMPARE(m_window->callCount(kShowWindow), 2);
        closeDialog();
        QTRY_VERIFY(!m_player->isPlaying());
        QTest::qWait(300);
        QVERIFY(!m_shell->isDialogOpen());
    }

    // An order shown without the alert argument is not queued behind an open dialog, unlike the
    // alerts above.
    void anOrderOpenedFromAListWhileADialogIsOpenIsDropped()
    {
        QVERIFY(startShell());
        m_shell->showOrderDetails(delivered(20));
        QVERIFY(dialogShows(20));
        m_shell->showOrderDetails(order(21));
        QVERIFY(!m_shell->queuedAlertOrder());
        closeDialog();
        QTest::qWait(300);
        QVERIFY(!m_shell->isDialogOpen());
        QCOMPARE(m_player->playCount(), 0);
    }

    void removingTheShellStopsTheRinging()
    {
        QVERIFY(startShell());
        m_shell->announcePendingOrder({order(30)});
        QVERIFY(dialogShows(30));
        QTRY_VERIFY(m_player->isPlaying());
        m_shell->dispose();
        QTRY_VERIFY(!m_player->isPlaying());
        QTRY_VERIFY(!m_shell->orderDialog());
        QVERIFY(!m_shell->isDialogOpen());
    }

    void anAlertOpensWithoutAHostOrASound()
    {
        // With both reset, startShell passes null for the host and the alert. m_player is out of
        // use from here on, so the test looks at the dialog alone.
        m_window.reset();
        m_alert.reset();
        QVERIFY(startShell());
        m_shell->announcePendingOrder({order(40)});
        QVERIFY(dialogShows(40));
        closeDialog();
    }

    void aRemovedShellOpensNothing()
    {
        QVERIFY(startShell());
        m_shell->announcePendingOrder({order(50)});
        // Disposed before control returns to the event loop, so the dialog scheduled by the
        // announcement has not opened yet and has to be given up.
        m_shell->dispose();
        QTest::qWait(300);
        QVERIFY(!m_shell->orderDialog());
        QVERIFY(m_window->calls().isEmpty());
        QCOMPARE(m_player->playCount(), 0);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestShellNewOrders)
#include "tst_shell_new_orders.moc"
