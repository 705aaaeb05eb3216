#include "harness/await_task.h"
#include "support/backend_requests.h"
#include "support/page_fixtures.h"
#include "support/sandbox_backend.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_desktop_host.h"
#include "support/scripted_http_server.h"
#include "support/shell_fixture.h"
#include "support/socketio_peer.h"

#include "data/audio_output_check.h"
#include "data/selvane_api.h"
#include "data/selvane_order_alert.h"
#include "data/selvane_realtime.h"
#include "pages/formatting.h"
#include "pages/shell/audio_output_warning.h"
#include "pages/shell/connection_indicator.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/order_status_summary.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/top_bar.h"
#include "platform/selvane_window_controller.h"
#include "portal/order_announcer.h"
#include "portal/order_arrival_watch.h"
#include "portal/realtime_watch.h"
#include "theme/app_theme.h"
#include "widgets/message_banner.h"
#include "widgets/overlay_dialog.h"
#include "widgets/snackbar_host.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using fixtures::orderInState;

const QString kShowWindow = u"restoreAndActivate"_s;

QList<qint64> idsOf(const QList<SelvaneOrder> &orders)
{
    QList<qint64> ids;
    for (const SelvaneOrder &order : orders)
        ids << order.id;
    return ids;
}

SelvaneOrder delivered(qint64 id)
{
    return orderInState(id, u"delivered"_s, u"delivered"_s);
}

// The four data sets, and the newest orders looked up beside the announcing dashboard.
constexpr int kStartRequests = 5;

// One reply every portal request reads as its own: the dashboard takes the recent orders, an order page or
// the look-up the orders, the others what they name and defaults. Side by side, requests arrive in any
// order, so a round of them is scripted with this one reply each.
ScriptedHttpReply portalReply(std::optional<qint64> waitingOrder = std::nullopt)
{
    QByteArray orders = "[]";
    if (waitingOrder)
        orders = R"([{"id":)" + QByteArray::number(*waitingOrder) +
                 R"(,"food_selvane_id":41,"food_order_status":"pending_validation","status":"pending"}])";
    return ScriptedHttpReply::json(
        200, R"({"success":true,"data":{"recent_orders":)" + orders + R"(,"orders":)" + orders +
                 R"(,"page":1,"total_pages":1,"establishments":[]},"message":null,"reason":null})");
}

ScriptedHttpReply failure(int status, const QByteArray &reason)
{
    return ScriptedHttpReply::json(
        status, R"({"success":false,"data":null,"message":"Accès refusé.","reason":")" + reason + R"("})");
}

// Picks `minutes` in the preparation selector of `dialog`, as the merchant does.
void choosePreparation(OrderDetailsDialog *dialog, int minutes)
{
    auto *selector = dialog->findChild<QComboBox *>(u"preparationSelector"_s);
    QVERIFY(selector);
    const int index = selector->findData(minutes);
    QVERIFY(index >= 0);
    selector->setCurrentIndex(index);
    Q_EMIT selector->activated(index);
    QCOMPARE(dialog->preparationMinutes(), minutes);
}

// Short clocks, so that losing the connection and catching up show within a test.
SelvaneRealtimeTimings shellTimings()
{
    SelvaneRealtimeTimings timings(quickTimings(2000ms));
    timings.offlineAfter = 600ms;
    timings.offlineReloadInterval = 400ms;
    return timings;
}

} // namespace

class TestShellNewOrders : public QObject, private ShellFixture
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedHttpServer> m_server;

    bool startShell(SelvaneRealtimeService *realtime = nullptr)
    {
        return showShell(SelvaneSession{u"token-fatou"_s, {}}, realtime) &&
               QTest::qWaitFor([this] { return m_server->requests().size() == kStartRequests; }, 10000);
    }

    SnackbarHost *messages() const { return SnackbarHost::of(shell.get()); }

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        api = std::make_unique<SelvaneApi>(m_server->baseUrl());
        startHostAndAlert();
    }

    void cleanup()
    {
        tearDown();
        m_server.reset();
    }

    void realtimeEvents_data()
    {
        QTest::addColumn<bool>("newOrder");
        QTest::addColumn<qint64>("deliveryId");
        QTest::addColumn<QString>("message");
        QTest::newRow("new order 512") << true << qint64(512) << u"Nouvelle commande #QNT-512 reçue"_s;
        QTest::newRow("new order without id") << true << qint64(0) << u"Nouvelle commande reçue"_s;
        QTest::newRow("resync") << false << qint64(0) << QString();
    }

    void realtimeEvents()
    {
        QFETCH(bool, newOrder);
        QFETCH(qint64, deliveryId);
        QFETCH(QString, message);
        QVERIFY(startShell());
        shell->setOrderPage(3);
        QTRY_COMPARE(m_server->requests().size(), kStartRequests + 1);

        const SelvaneRealtimeEvent event =
            newOrder
                ? SelvaneRealtimeEvent::newOrder(deliveryId ? std::optional(deliveryId) : std::nullopt, 41)
                : SelvaneRealtimeEvent::resync();
        shell->handleRealtimeEvent(event);
        QCOMPARE(messages()->message(), message);
        QCOMPARE(m_server->requests().size(), kStartRequests + 1);

        // One reload of the four data sets and the waiting orders; the order list keeps its query.
        QTRY_COMPARE(m_server->requests().size(), 2 * kStartRequests + 1);
        QStringList operations = backendOperations(*m_server, kStartRequests + 1);
        operations.sort();
        QCOMPARE(operations, QStringList({u"selvane_portal_dashboard"_s, u"selvane_portal_establishments"_s,
                                          u"selvane_portal_finances"_s, u"selvane_portal_orders"_s,
                                          u"selvane_portal_orders"_s}));
        QStringList orderQueries;
        for (const auto &body : backendBodies(*m_server, u"selvane_portal_orders"_s, kStartRequests + 1))
            orderQueries << QString::fromStdString(body.dump());
        orderQueries.sort();
        QCOMPARE(orderQueries, QStringList({uR"({"status":"all","query":"","page":1,"size":100})"_s,
                                            uR"({"status":"all","query":"","page":3,"size":10})"_s}));
    }

    void aBurstOfEventsReloadsOnce()
    {
        QVERIFY(startShell());
        for (qint64 id : {601, 602, 603}) {
            shell->handleRealtimeEvent(SelvaneRealtimeEvent::newOrder(id, 41));
            QTest::qWait(100);
        }
        QCOMPARE(messages()->message(), u"Nouvelle commande #QNT-603 reçue"_s);
        QTRY_COMPARE(m_server->requests().size(), 2 * kStartRequests);
        QTest::qWait(PortalState::kRealtimeReloadDelayMs * 2);
        QCOMPARE(m_server->requests().size(), 2 * kStartRequests);
    }

    // Events closer together than the quiet period never let it end: the reload still comes 2 s after the
    // first event not yet served, and the stream's end is served 250 ms after its last event.
    void aSteadyStreamOfEventsReloadsAtTheCeiling()
    {
        QVERIFY(startShell());
        QElapsedTimer stream;
        stream.start();
        qint64 firstReloadAt = -1;
        qint64 id = 700;
        while (stream.elapsed() < 3000) {
            shell->handleRealtimeEvent(SelvaneRealtimeEvent::newOrder(++id, 41));
            QTest::qWait(100);
            if (firstReloadAt < 0 && m_server->requests().size() > kStartRequests)
                firstReloadAt = stream.elapsed();
        }
        qInfo("first reload within a stream of events every 100 ms: after %lld ms", firstReloadAt);
        QVERIFY2(firstReloadAt >= PortalState::kRealtimeReloadCeilingMs - 100 && firstReloadAt < 3000,
                 qPrintable(QString::number(firstReloadAt)));
        QTRY_COMPARE(m_server->requests().size(), 3 * kStartRequests);
        QTest::qWait(PortalState::kRealtimeReloadDelayMs * 2);
        QCOMPARE(m_server->requests().size(), 3 * kStartRequests);
    }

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
        QTRY_COMPARE(m_server->requests().size(), 2 * kStartRequests);

        // Once the shell is gone, events reach nobody.
        shell->dispose();
        QTRY_COMPARE(peer.openConnectionCount(), 0);
        realtime.connect(u"token-fatou"_s);
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        QVERIFY(peer.emitEvent(
            u"notification"_s,
            {{{"data", {{"type", "food_order_pending_validation"}, {"delivery_id", 18392}}}}}));
        QTest::qWait(500);
        QCOMPARE(messages()->message(), u"Nouvelle commande #QNT-18391 reçue"_s);
        QCOMPARE(m_server->requests().size(), 2 * kStartRequests);
    }

    // The server sends the client away: the shell comes back by itself, after a backoff delay, and
    // reloads everything once connected, since events may have been missed meanwhile.
    void aServerSideDisconnectIsFollowedByReconnectionAndResync()
    {
        // Every reload answers: the indicator speaks of the link alone.
        m_server->setUnscriptedReply(portalReply());
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService realtime(peer.url(), shellTimings());
        QVERIFY(startShell(&realtime));
        ConnectionIndicator *indicator = shell->topBar()->connectionIndicator();
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        QTRY_COMPARE(indicator->label(), u"En direct"_s);
        QSignalSpy health(shell->state()->realtimeWatch(), &RealtimeWatch::healthChanged);

        for (int round = 1; round <= 3; ++round) {
            const qsizetype before = m_server->requests().size();
            QVERIFY(peer.disconnectAll());
            QTRY_COMPARE(peer.connections().size(), round + 1);
            QTRY_COMPARE(peer.openConnectionCount(), 1);
            QTRY_COMPARE(indicator->label(), u"En direct"_s);
            // Exactly one reload of everything per return.
            QTRY_COMPARE(m_server->requests().size(), before + kStartRequests);
            QTest::qWait(PortalState::kRealtimeReloadDelayMs * 2);
            QCOMPARE(m_server->requests().size(), before + kStartRequests);
        }
        // Each time it said it was reconnecting, with the delay of the attempt.
        QList<RealtimeHealth> reconnecting;
        for (const QList<QVariant> &signal : std::as_const(health)) {
            const auto shown = signal.first().value<RealtimeHealth>();
            if (shown.state == RealtimeHealth::State::Reconnecting && shown.retryDelay.count() > 0)
                reconnecting << shown;
        }
        QCOMPARE(reconnecting.size(), 3);
        for (const RealtimeHealth &shown : std::as_const(reconnecting)) {
            QVERIFY(shown.retryDelay >= 50ms && shown.retryDelay <= 400ms);
            QVERIFY(shown.downSince.isValid());
        }

        // A client sent away by a shell that is gone stays away.
        shell->dispose();
        QTRY_COMPARE(peer.openConnectionCount(), 0);
        QTest::qWait(600);
        QCOMPARE(peer.openConnectionCount(), 0);
    }

    // Down for longer than the offline delay: the shell reloads with announcement at once and then at every
    // interval, says since when it is offline, and stops once the connection is back.
    void aLongOutageIsBridgedByCatchUpReloads()
    {
        // Every reload answers: the indicator speaks of the link alone.
        m_server->setUnscriptedReply(portalReply());
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        SelvaneRealtimeService realtime(peer.url(), shellTimings());
        QVERIFY(startShell(&realtime));
        ConnectionIndicator *indicator = shell->topBar()->connectionIndicator();
        QTRY_COMPARE(indicator->label(), u"En direct"_s);

        QSignalSpy announced(indicator, &ConnectionIndicator::announced);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(indicator);
        QCOMPARE(accessible->text(QAccessible::Name), ConnectionIndicator::kAccessibleName);
        QCOMPARE(accessible->text(QAccessible::Description),
                 u"Connecté\u00A0: les nouvelles commandes sonnent dès leur arrivée."_s);
        const qsizetype before = m_server->requests().size();
        const QDateTime lost = QDateTime::currentDateTime();
        peer.kill();
        QTRY_VERIFY(indicator->label().startsWith(u"Reconnexion"_s));
        QVERIFY(!shell->state()->realtimeWatch()->isCatchingUp());
        QCOMPARE(announced.count(), 1);
        QVERIFY(
            accessible->text(QAccessible::Description).startsWith(u"Connexion perdue. Nouvelle tentative"_s));
        QCOMPARE(announced.last().first().toString(), accessible->text(QAccessible::Description));

        QTRY_VERIFY(shell->state()->realtimeWatch()->isCatchingUp());
        const QString offline = u"Hors ligne depuis "_s + lost.toString(u"HH:mm"_s);
        QVERIFY2(indicator->label() == offline ||
                     indicator->label() == u"Hors ligne depuis "_s + lost.addSecs(60).toString(u"HH:mm"_s),
                 qPrintable(indicator->label()));
        QCOMPARE(announced.count(), 2);
        QVERIFY(accessible->text(QAccessible::Description).startsWith(indicator->label() + u"\u00A0: "_s));
        QCOMPARE(indicator->toolTip(), accessible->text(QAccessible::Description));

        // Dashboard and waiting orders, once at the start of the outage and then at every interval.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().size() >= before + 3 * 2, 10000);
        const QStringList caughtUp = backendOperations(*m_server, before);
        QCOMPARE(caughtUp.count(u"selvane_portal_dashboard"_s), caughtUp.count(u"selvane_portal_orders"_s));
        QVERIFY(!caughtUp.contains(u"selvane_portal_finances"_s));

        QVERIFY2(peer.restart(), qPrintable(peer.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(indicator->label(), u"En direct"_s, 10000);
        QVERIFY(!shell->state()->realtimeWatch()->isCatchingUp());
        QCOMPARE(announced.count(), 3);
        // The resync of the service reloads once more, then nothing comes any more.
        QTest::qWait(PortalState::kRealtimeReloadDelayMs + 300);
        const qsizetype settled = m_server->requests().size();
        QTest::qWait(int(shellTimings().offlineReloadInterval.count()) * 3);
        QCOMPARE(m_server->requests().size(), settled);
    }

    // The recent orders hold only the newest few: an order still waiting behind them is found among the
    // newest orders looked up beside the dashboard. The dashboard's own waiting order opens without
    // waiting for that look-up; each rings once, in the order their answers came.
    void ordersWaitingBehindTheRecentOnesAreAnnouncedToo()
    {
        SandboxBackend sandbox;
        QVERIFY2(sandbox.start(1), qPrintable(sandbox.errorString()));
        api = std::make_unique<SelvaneApi>(sandbox.url());
        const SelvaneSession session =
            awaitTask(api->login(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        const SelvaneDashboard before = awaitTask(api->dashboard(session.token));
        QCOMPARE(before.recentOrders.first().isPendingValidation(), true);
        const qint64 oldest = before.recentOrders.first().id;
        // Eight newer orders, already validated, push it out of the recent ones; then a new one comes.
        for (int i = 0; i < 8; ++i) {
            const nlohmann::json created = sandbox.createOrder();
            awaitTask(api->validateOrder(session.token, created["delivery_id"].get<qint64>(), 41, 20));
        }
        const qint64 newest = sandbox.createOrder()["delivery_id"].get<qint64>();
        const SelvaneDashboard now = awaitTask(api->dashboard(session.token));
        QVERIFY(std::none_of(now.recentOrders.cbegin(), now.recentOrders.cend(),
                             [&](const SelvaneOrder &recent) { return recent.id == oldest; }));

        QVERIFY(showShell(session));
        QTRY_VERIFY(shell->orderDialog() && shell->orderDialog()->isVisible());
        const qint64 first = shell->orderDialog()->order().id;
        QVERIFY2(first == newest || first == oldest, qPrintable(QString::number(first)));
        const qint64 second = first == newest ? oldest : newest;
        QTRY_COMPARE(idsOf(shell->state()->announcer()->line()), QList<qint64>{second});
        closeDialog();
        QVERIFY(dialogShows(second));
        QVERIFY(shell->orderDialog()->isAlert());
        QTRY_VERIFY(player->isPlaying());
        closeDialog();
        QTRY_VERIFY(!player->isPlaying());
        QCOMPARE(shell->state()->announcer()->announcedOrderIds(), QSet<qint64>({newest, oldest}));

        // A refresh finds both again and announces neither.
        shell->refreshCurrentPage();
        QTRY_VERIFY(!shell->state()->dashboardResult().isLoading());
        QTest::qWait(500);
        QVERIFY(!shell->isDialogOpen());
        QCOMPARE(host->callCount(kShowWindow), 2);
    }

    // A refusal of the session by any portal request is reported once; other failures, and the refusal of
    // one action alone (a 403 that does not name the session), are not.
    void aRefusedSessionIsReportedOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<bool>("reported");
        QTest::newRow("401") << 401 << QByteArray("invalid_token") << true;
        QTest::newRow("401 without a reason") << 401 << QByteArray() << true;
        QTest::newRow("403 naming the token") << 403 << QByteArray("invalid_token") << true;
        QTest::newRow("403 naming the session") << 403 << QByteArray("session_expired") << true;
        QTest::newRow("403 refusing the action") << 403 << QByteArray("role_not_allowed") << false;
        QTest::newRow("500") << 500 << QByteArray("invalid_token") << false;
        QTest::newRow("422") << 422 << QByteArray("invalid_payload") << false;
    }

    void aRefusedSessionIsReportedOnce()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        QFETCH(bool, reported);
        const QByteArray refusal =
            R"({"success":false,"data":null,"message":"Votre session a expiré.","reason":)" +
            (reason.isEmpty() ? QByteArray("null") : '"' + reason + '"') + "}";
        // Late enough for the spy to be listening when they come.
        ScriptedHttpReply reply = ScriptedHttpReply::json(status, refusal);
        reply.delay = 300ms;
        for (int i = 0; i < kStartRequests; ++i)
            m_server->enqueue(reply);
        QVERIFY(startShell());
        QSignalSpy refused(shell.get(), &SelvaneShell::sessionRefused);
        QTRY_VERIFY(!shell->state()->dashboardResult().isLoading() &&
                    !shell->state()->establishmentsResult().isLoading());
        QTest::qWait(100);
        QCOMPARE(refused.count(), reported ? 1 : 0);
        // The pages show the failure meanwhile.
        QCOMPARE(shell->state()->dashboardResult().errorMessage(), u"Votre session a expiré."_s);
    }

    // What the top bar says of each state; a wait under a second still reads "1 s".
    void connectionIndicatorTexts_data()
    {
        using State = RealtimeHealth::State;
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("retryMs");
        QTest::addColumn<QDateTime>("downSince");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        const QDateTime today(QDate::currentDate(), QTime(9, 5));
        const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(23, 40));
        QTest::newRow("connecting") << int(State::Connecting) << 0 << QDateTime() << u"Connexion…"_s
                                    << u"Connexion aux nouvelles commandes en cours."_s;
        QTest::newRow("connected") << int(State::Connected) << 0 << QDateTime() << u"En direct"_s
                                   << u"Connecté\u00A0: les nouvelles commandes sonnent dès leur arrivée."_s;
        QTest::newRow("waiting 400 ms")
            << int(State::Reconnecting) << 400 << today << u"Reconnexion dans 1 s"_s
            << u"Connexion perdue. Nouvelle tentative dans 1 s."_s;
        QTest::newRow("waiting 8.2 s")
            << int(State::Reconnecting) << 8200 << today << u"Reconnexion dans 9 s"_s
            << u"Connexion perdue. Nouvelle tentative dans 9 s."_s;
        QTest::newRow("attempting") << int(State::Reconnecting) << 0 << today << u"Reconnexion…"_s
                                    << u"Connexion perdue. Nouvelle tentative en cours."_s;
        QTest::newRow("offline today")
            << int(State::Offline) << 4000 << today.toUTC() << u"Hors ligne depuis 09:05"_s
            << u"Hors ligne depuis 09:05\u00A0: les nouvelles commandes sont vérifiées régulièrement en "
               u"attendant "
               u"le retour de la connexion."_s;
        QTest::newRow("offline since yesterday")
            << int(State::Offline) << 0 << yesterday << u"Hors ligne depuis "_s + formatDate(yesterday)
            << u"Hors ligne depuis "_s + formatDate(yesterday) +
                   u"\u00A0: les nouvelles commandes sont vérifiées régulièrement en attendant le retour de "
                   u"la "
                   u"connexion."_s;
    }

    void connectionIndicatorTexts()
    {
        QFETCH(int, state);
        QFETCH(int, retryMs);
        QFETCH(QDateTime, downSince);
        QFETCH(QString, label);
        QFETCH(QString, description);
        const RealtimeHealth health{RealtimeHealth::State(state), std::chrono::milliseconds(retryMs),
                                    downSince};
        QCOMPARE(ConnectionIndicator::label(health), label);
        QCOMPARE(ConnectionIndicator::description(health), description);

        ConnectionIndicator indicator(false);
        indicator.setHealth(health);
        QCOMPARE(indicator.toolTip(), description);
        QCOMPARE(QAccessible::queryAccessibleInterface(&indicator)->text(QAccessible::Description),
                 description);
        // Short of room, or compact, it keeps the dot alone.
        indicator.resize(indicator.sizeHint());
        QVERIFY(indicator.showsText());
        indicator.resize(indicator.minimumSizeHint());
        QVERIFY(!indicator.showsText());
        indicator.resize(indicator.sizeHint());
        indicator.setCompact(true);
        QVERIFY(!indicator.showsText());
    }

    // Escape inside a ringing alert changes nothing: the ringtone goes on until "Fermer".
    void escapeDoesNotSilenceARingingAlert()
    {
        QVERIFY(startShell());
        shell->announcePendingOrder({orderInState(60)});
        QVERIFY(dialogShows(60));
        QTRY_VERIFY(player->isPlaying());
        for (auto *inside : shell->orderDialog()->findChildren<QWidget *>()) {
            if (inside->focusPolicy() == Qt::NoFocus || !inside->isVisible())
                continue;
            inside->setFocus();
            QTest::keyClick(inside, Qt::Key_Escape);
        }
        QTest::qWait(300);
        QVERIFY(shell->isDialogOpen());
        QVERIFY(player->isPlaying());
        closeDialog();
        QTRY_VERIFY(!player->isPlaying());
    }

    // Each waiting order rings in its turn, the oldest first, whether or not the look-up that follows a
    // closed alert answers (here it fails).
    void twoPendingOrdersRingOneAfterTheOther()
    {
        QVERIFY(startShell());
        shell->announcePendingOrder({delivered(1), orderInState(8), orderInState(7)});
        // Not before the next frame.
        QVERIFY(!shell->isDialogOpen());
        QVERIFY(dialogShows(7));
        QCOMPARE(shell->state()->announcer()->announcedOrderIds(), QSet<qint64>{7});
        QVERIFY(shell->orderDialog()->isAlert());
        QCOMPARE(host->calls(), QStringList{kShowWindow});
        QVERIFY(player->isPlaying());
        QVERIFY(player->isLooping());
        QVERIFY(host->isHeldInFront());
        auto *overlay = OverlayDialog::of(shell->orderDialog());
        QVERIFY(overlay);
        QVERIFY(!overlay->isClosable());

        closeDialog();
        QVERIFY(dialogShows(8));
        QVERIFY(shell->orderDialog()->isAlert());
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(player->playCount(), 2);
        QCOMPARE(host->callCount(kShowWindow), 2);
        closeDialog();
        QTRY_VERIFY(!player->isPlaying());
        QTest::qWait(300);
        QVERIFY(!shell->isDialogOpen());
        QCOMPARE(shell->state()->announcer()->announcedOrderIds(), QSet<qint64>({7, 8}));
        // Above the other windows while each one rang, a normal window in between and after.
        QCOMPARE(host->holdsInFront(), QList<bool>({true, false, true, false}));

        // Neither is announced again while the shell lives.
        shell->announcePendingOrder({orderInState(7), orderInState(8)});
        QTest::qWait(300);
        QVERIFY(!shell->isDialogOpen());
    }

    // An order read from a list gives way to an alert at once, wherever the window is; once the alert is
    // closed, the order read comes back as the merchant left it.
    void anAlertTakesThePlaceOfAnOrderBeingRead_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("window shown") << u"shown"_s;
        QTest::newRow("window hidden in the tray") << u"hidden"_s;
        QTest::newRow("window minimised") << u"minimised"_s;
    }

    void anAlertTakesThePlaceOfAnOrderBeingRead()
    {
        QFETCH(QString, window);
        QVERIFY(startShell());
        host->onRestore([this] {
            shell->showNormal();
            shell->activateWindow();
        });
        shell->showOrderDetails(orderInState(3));
        QVERIFY(dialogShows(3));
        QVERIFY(!shell->orderDialog()->isAlert());
        choosePreparation(shell->orderDialog(), 45);
        if (window == u"hidden")
            shell->hide();
        else if (window == u"minimised")
            shell->showMinimized();

        shell->announcePendingOrder({orderInState(9)});
        QVERIFY(dialogShows(9));
        QVERIFY(shell->orderDialog()->isAlert());
        QCOMPARE(host->calls(), QStringList{kShowWindow});
        QTRY_VERIFY(player->isPlaying());
        QVERIFY(host->isHeldInFront());

        closeDialog();
        QVERIFY(dialogShows(3));
        QVERIFY(!shell->orderDialog()->isAlert());
        QCOMPARE(shell->orderDialog()->preparationMinutes(), 45);
        QCOMPARE(shell->orderDialog()->findChild<QComboBox *>(u"preparationSelector"_s)->currentData(), 45);
        QTRY_VERIFY(!player->isPlaying());
        closeDialog();
        QTest::qWait(300);
        QVERIFY(!shell->isDialogOpen());
        QCOMPARE(player->playCount(), 1);
    }

    // A validation under way in the order being read ends first; then the alert opens. A refused one leaves
    // its order to come back after the alert; an accepted one closes it for good.
    void anAlertWaitsOnlyForAValidationUnderWay_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    void anAlertWaitsOnlyForAValidationUnderWay()
    {
        QFETCH(bool, accepted);
        QVERIFY(startShell());
        shell->showOrderDetails(orderInState(3));
        QVERIFY(dialogShows(3));
        ScriptedHttpReply answer = accepted ? portalReply() : failure(409, "order_not_pending");
        answer.delay = 400ms;
        m_server->enqueue(answer);
        shell->orderDialog()->validateOrder();
        QVERIFY(shell->orderDialog()->isSubmitting());

        shell->announcePendingOrder({orderInState(9)});
        QTest::qWait(150);
        QCOMPARE(shell->orderDialog()->order().id, 3);
        QVERIFY(shell->orderDialog()->isSubmitting());
        QVERIFY(dialogShows(9));
        QVERIFY(shell->orderDialog()->isAlert());
        QTRY_VERIFY(player->isPlaying());
        if (accepted)
            QTRY_COMPARE(messages()->message(), u"Commande validée et mise en préparation."_s);

        closeDialog();
        if (accepted) {
            QTest::qWait(300);
            QVERIFY(!shell->isDialogOpen());
        } else {
            QVERIFY(dialogShows(3));
            QVERIFY(!shell->orderDialog()->isAlert());
        }
    }

    // The reload that was to announce an order fails twice: the top bar says the orders are checked again,
    // and the order rings once an answer comes, with no other event.
    void aFailedReloadIsTriedAgainUntilAnswered()
    {
        settings.reloads = {.retryBase = 100ms, .retryMax = 400ms, .safetyNet = std::chrono::hours(1)};
        for (int i = 0; i < kStartRequests; ++i)
            m_server->enqueue(portalReply());
        QVERIFY(startShell());
        ConnectionIndicator *indicator = shell->topBar()->connectionIndicator();
        QVERIFY(!indicator->isRecheckingOrders());
        for (int i = 0; i < 2 * kStartRequests; ++i)
            m_server->enqueue(failure(502, "bad_gateway"));
        for (int i = 0; i < kStartRequests; ++i)
            m_server->enqueue(portalReply(77));

        shell->handleRealtimeEvent(SelvaneRealtimeEvent::newOrder(77, 41));
        QTRY_VERIFY(indicator->isRecheckingOrders());
        QCOMPARE(indicator->label(), u"Vérification des commandes…"_s);
        QVERIFY(dialogShows(77));
        QTRY_VERIFY(player->isPlaying());
        QVERIFY(!indicator->isRecheckingOrders());
        QTRY_COMPARE(m_server->requests().size(), 4 * kStartRequests);
        QTest::qWait(500);
        QCOMPARE(m_server->requests().size(), 4 * kStartRequests);
    }

    // After a validation, one of the requests that follow never answers (the look-up of the newest orders,
    // the dashboard or the order page, whichever comes first): the next alert still opens, on the answer of
    // either of the others that shows its order waiting.
    void aSilentRequestAfterAValidationHoldsNoAlert()
    {
        for (int i = 0; i < kStartRequests; ++i)
            m_server->enqueue(portalReply());
        QVERIFY(startShell());
        shell->announcePendingOrder({orderInState(5), orderInState(6)});
        QVERIFY(dialogShows(5));
        // The validation, then the look-up that follows the close (silent), the dashboard and the orders.
        m_server->enqueue(portalReply());
        m_server->enqueue(ScriptedHttpReply::silence());
        m_server->enqueue(portalReply(6));
        m_server->enqueue(portalReply(6));
        QElapsedTimer validated;
        validated.start();
        shell->orderDialog()->validateOrder();
        QVERIFY(dialogShows(6));
        qInfo("the next alert opened %lld ms after the validation, one request still silent",
              validated.elapsed());
        QVERIFY(shell->orderDialog()->isAlert());
    }

    // Alerts asked for while one is on screen all open after it, each ringing as it was asked.
    void alertsAskedForMeanwhileOpenInTurn()
    {
        QVERIFY(startShell());
        shell->announcePendingOrder({orderInState(10)});
        QVERIFY(dialogShows(10));
        shell->showOrderDetails(orderInState(11), true, true);
        shell->showOrderDetails(orderInState(12), true, false);
        QCOMPARE(idsOf(shell->state()->announcer()->line()), QList<qint64>({11, 12}));

        closeDialog();
        QVERIFY(dialogShows(11));
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(host->callCount(kShowWindow), 2);
        closeDialog();
        QVERIFY(dialogShows(12));
        QTRY_VERIFY(!player->isPlaying());
        QCOMPARE(player->playCount(), 2);
        QCOMPARE(host->callCount(kShowWindow), 3);
        closeDialog();
        QTest::qWait(300);
        QVERIFY(!shell->isDialogOpen());
    }

    // When the ringtone is not heard, the alert and the top bar say why instead of promising it, and the
    // desktop says it too while there is no output; once it rings again, or once the alert is closed, they
    // have nothing more to say about it.
    void aRingtoneNotHeardIsSaid_data()
    {
        QTest::addColumn<QString>("lost");    // refused at start, stopped while ringing, output removed
        QTest::addColumn<QString>("said");    // what the dialog's guidance and the top bar say
        QTest::addColumn<bool>("ringsAgain"); // by itself, while the alert is open
        QTest::newRow("refused at start") << u"refused"_s << SelvaneOrderAlert::kRingtoneFailedText << false;
        QTest::newRow("stopped while ringing")
            << u"stopped"_s << SelvaneOrderAlert::kRingtoneFailedText << true;
        QTest::newRow("output removed, then plugged back")
            << u"unplugged"_s << SelvaneOrderAlert::kNoOutputText << true;
    }
    void aRingtoneNotHeardIsSaid()
    {
        QFETCH(QString, lost);
        QFETCH(QString, said);
        QFETCH(bool, ringsAgain);
        if (lost == u"refused"_s)
            player->failOn(ScriptedAudioPlayer::Operation::Play, u"sortie refusée"_s);
        QVERIFY(startShell());
        AudioOutputWarning *warning = shell->topBar()->audioOutputWarning();
        shell->announcePendingOrder({orderInState(70)});
        QVERIFY(dialogShows(70));
        const auto guidance = [this] {
            return shell->orderDialog()->statusSummary()->accessibleDescription();
        };
        const QString promise =
            u"Choisissez le temps de préparation puis validez. La sonnerie continue jusqu’à "
            "la validation ou la fermeture de cette alerte."_s;
        // Nothing said about the alert (the machine's own outputs may still be missing).
        const auto saysNothingOfTheAlert = [warning] {
            return warning->isHidden() || warning->text() == AudioOutputCheck::kNoOutputWarning;
        };
        const auto toldOnTheDesktop = [this] {
            qsizetype told = 0;
            for (const ScriptedDesktopHost::Notification &notification : host->notifications())
                told += notification.title == SelvaneShell::kRingtoneUnheardTitle &&
                        notification.text == SelvaneOrderAlert::kNoOutputText;
            return told;
        };
        if (lost != u"refused"_s) {
            QTRY_VERIFY(player->isPlaying());
            QCOMPARE(guidance(), promise);
            QVERIFY(saysNothingOfTheAlert());
            if (lost == u"unplugged"_s)
                changeAudioOutputs(std::nullopt);
            player->breakOutput(u"périphérique retiré"_s);
        }
        QTRY_COMPARE(guidance(), u"Choisissez le temps de préparation puis validez. "_s + said);
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->text(), said);
        QCOMPARE(warning->accessibleName(), said);
        const bool noOutput = said == SelvaneOrderAlert::kNoOutputText;
        QCOMPARE(toldOnTheDesktop(), noOutput ? 1 : 0);
        if (noOutput)
            changeAudioOutputs(u"Casque USB"_s);

        if (ringsAgain) {
            QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), 3000);
            QTRY_COMPARE(guidance(), promise);
            QVERIFY(saysNothingOfTheAlert());
            QCOMPARE(player->playCount(), 2);
        }
        closeDialog();
        QTRY_VERIFY(saysNothingOfTheAlert());
        QTRY_VERIFY(!player->isPlaying());
    }

    // When nothing is heard from the backend (nor from a realtime link) for the silence limit, the merchant
    // is told at once: a banner, a desktop notice that stays until read, the warning sound once. An answer
    // lifts it; the next silence tells again; a shell that goes takes its notice away.
    void ordersCutOffAreSaidOutLoud()
    {
        // A judged failure is an answer: the backend is there.
        const auto answer = [this] {
            m_server->enqueue(ScriptedHttpReply::json(
                500, R"({"success":false,"data":null,"message":"Erreur interne.","reason":"server_error"})"));
        };
        for (int i = 0; i < kStartRequests; ++i)
            answer();
        settings.ordersSilenceLimit = 400ms;
        QVERIFY(startShell());
        const auto bannerShown = [this] {
            for (const MessageBanner *banner : shell->findChildren<MessageBanner *>()) {
                if (banner->text() == OrderArrivalWatch::kCutOffText)
                    return banner->isVisible();
            }
            return false;
        };
        QVERIFY(!bannerShown());
        QVERIFY(host->ordersStoppedTexts().isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(bannerShown(), 3000);
        QCOMPARE(host->ordersStoppedTexts(), QStringList{OrderArrivalWatch::kCutOffNotice});
        QTRY_COMPARE(warningPlayer->playCount(), 1);
        QCOMPARE(warningPlayer->asset(), QString::fromLatin1(SelvaneOrderAlert::kWarningAsset));
        QCOMPARE(player->playCount(), 0);

        answer();
        shell->refreshCurrentPage();
        QTRY_VERIFY(!bannerShown());
        QCOMPARE(host->ordersStoppedTexts(), (QStringList{OrderArrivalWatch::kCutOffNotice, QString()}));

        QTRY_VERIFY_WITH_TIMEOUT(bannerShown(), 3000);
        QTRY_COMPARE(warningPlayer->playCount(), 2);
        shell->dispose();
        QCOMPARE(host->ordersStoppedTexts().last(), QString());
    }

    void anOrderOpenedFromAListWhileADialogIsOpenIsDropped()
    {
        QVERIFY(startShell());
        shell->showOrderDetails(delivered(20));
        QVERIFY(dialogShows(20));
        shell->showOrderDetails(orderInState(21));
        QVERIFY(shell->state()->announcer()->line().isEmpty());
        closeDialog();
        QTest::qWait(300);
        QVERIFY(!shell->isDialogOpen());
        QCOMPARE(player->playCount(), 0);
    }

    void removingTheShellStopsTheRinging()
    {
        QVERIFY(startShell());
        shell->announcePendingOrder({orderInState(30)});
        QVERIFY(dialogShows(30));
        QTRY_VERIFY(player->isPlaying());
        shell->dispose();
        QTRY_VERIFY(!player->isPlaying());
        QTRY_VERIFY(!shell->orderDialog());
        QVERIFY(!shell->isDialogOpen());
    }

    void anAlertOpensWithoutAHostOrASound()
    {
        host.reset();
        alert.reset();
        QVERIFY(startShell());
        shell->announcePendingOrder({orderInState(40)});
        QVERIFY(dialogShows(40));
        closeDialog();
    }

    // A validation refused with a 403 of its own shows the refusal in the dialog; the merchant stays signed
    // in. A 401 ends the session.
    void aRefusedValidation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("endsSession");
        QTest::newRow("403: this action only") << 403 << false;
        QTest::newRow("401: the session") << 401 << true;
    }

    void aRefusedValidation()
    {
        QFETCH(int, status);
        QFETCH(bool, endsSession);
        for (int i = 0; i < kStartRequests; ++i)
            m_server->enqueue(portalReply());
        QVERIFY(startShell());
        QSignalSpy refused(shell.get(), &SelvaneShell::sessionRefused);
        shell->announcePendingOrder({orderInState(80)});
        QVERIFY(dialogShows(80));
        m_server->enqueue(failure(status, "not_allowed"));
        shell->orderDialog()->validateOrder();
        QTRY_COMPARE(shell->orderDialog()->errorMessage(), u"Accès refusé."_s);
        QVERIFY(!shell->orderDialog()->isSubmitting());
        QTest::qWait(100);
        QCOMPARE(refused.count(), endsSession ? 1 : 0);
        QVERIFY(shell->isShown());
        QVERIFY(player->isPlaying());
    }

    void aRemovedShellOpensNothing()
    {
        QVERIFY(startShell());
        shell->announcePendingOrder({orderInState(50)});
        shell->dispose();
        QTest::qWait(300);
        QVERIFY(!shell->orderDialog());
        QVERIFY(host->calls().isEmpty());
        QCOMPARE(player->playCount(), 0);
    }
};

QTEST_MAIN(TestShellNewOrders)
#include "tst_shell_new_orders.moc"
