#include "support/app_root.h"
#include "support/memory_key_value_store.h"
#include "support/sandbox_backend.h"
#include "support/sandbox_portal.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_desktop_host.h"

#include "data/selvane_session_store.h"
#include "harness/widget_lookup.h"
#include "main/selvane_app.h"
#include "pages/shell/connection_indicator.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/top_bar.h"
#include "portal/realtime_watch.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/snackbar_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// The clocks of the run. By default the outages are shortened so the whole matrix stays within a few
// minutes; SELVANE_FAULT_MATRIX_FULL=1 runs them at full length with the portal's own clocks (the
// realtime refusal lasts 2 minutes and is bridged by the 30 s catch-up reloads; the dashboard fails for
// a minute; a stalled reply waits for the 45 s deadline).
struct MatrixClocks
{
    bool full = qEnvironmentVariableIntValue("SELVANE_FAULT_MATRIX_FULL") > 0;
    std::chrono::milliseconds offlineAfter = full ? 30s : 5s;
    std::chrono::milliseconds realtimeRefusal = full ? 120s : 20s;
    std::chrono::milliseconds dashboardFailure = full ? 60s : 10s;
    std::chrono::milliseconds requestDeadline = full ? 45s : 8s;
};

const MatrixClocks &clocks()
{
    static const MatrixClocks matrixClocks;
    return matrixClocks;
}

int ms(std::chrono::milliseconds duration)
{
    return int(duration.count());
}

// Every order details dialog that reaches the screen as an alert, with when it did.
class AlertLog : public QObject
{
public:
    AlertLog()
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }
    ~AlertLog() override { qApp->removeEventFilter(this); }

    qint64 now() const { return m_clock.elapsed(); }
    int count(qint64 orderId) const { return int(m_shown.count(orderId)); }
    // When the alert for `orderId` first showed, in ms of this log's clock; -1 when it never did.
    qint64 shownAt(qint64 orderId) const { return m_shown.value(orderId, -1); }
    int total() const { return int(m_shown.size()); }
    QList<qint64> orders() const { return m_shown.uniqueKeys(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<OrderDetailsDialog *>(watched); dialog && dialog->isAlert())
                m_shown.insert(dialog->order().id, now());
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    QMultiHash<qint64, qint64> m_shown;
};

} // namespace

// The new-order road under the faults that lose or silence orders, through the whole program: the real
// root, backend client and realtime service against the sandbox backend; only the desktop host and the
// audio output are scripted. For each case an order created during the fault and one created after it
// are each announced exactly once, and nothing is announced twice; the time from the order's creation
// to its alert on screen is reported.
class TestFaultMatrix : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SandboxBackend> m_sandbox;
    std::unique_ptr<ScriptedDesktopHost> m_host;
    std::shared_ptr<MemoryKeyValueStore> m_store;
    QPointer<ScriptedAudioPlayer> m_player;
    std::unique_ptr<SelvaneApp> m_app;
    std::unique_ptr<AlertLog> m_alerts;
    QStringList m_report;

    SelvaneShell *shell() const
    {
        return m_app ? qobject_cast<SelvaneShell *>(m_app->currentScreen()) : nullptr;
    }
    OrderDetailsDialog *dialog() const { return shell() ? shell()->orderDialog() : nullptr; }
    QString health() const { return shell() ? shell()->topBar()->connectionIndicator()->label() : QString(); }

    bool signIn() { return signInAsOwner(*m_app) && connected(); }

    bool connected(int timeoutMs = 30000)
    {
        return QTest::qWaitFor([this] { return health() == u"En direct"_s; }, timeoutMs);
    }

    qint64 createOrder()
    {
        const Json created = m_sandbox->createOrder();
        return created.is_object() ? created.value("delivery_id", qint64(0)) : 0;
    }

    // Waits for the alert of `orderId`, closes it with "Fermer" once the ringtone plays, checks that the
    // ringing stops, and reports the time from `createdAt` (of the alert log's clock).
    void announcedOnce(const QString &when, qint64 orderId, qint64 createdAt, int timeoutMs = 60000)
    {
        QVERIFY(orderId > 0);
        QVERIFY2(QTest::qWaitFor([&] { return m_alerts->count(orderId) > 0; }, timeoutMs),
                 qPrintable(u"order %1 (%2) was not announced"_s.arg(orderId).arg(when)));
        const qint64 latency = m_alerts->shownAt(orderId) - createdAt;
        m_report
            << u"%1 | %2: %3 ms"_s.arg(QString::fromUtf8(QTest::currentTestFunction()), when).arg(latency);
        qInfo("%s: order %lld announced %lld ms after its creation", qPrintable(when), orderId, latency);
        QTRY_VERIFY_WITH_TIMEOUT(dialog() && dialog()->isVisible() && dialog()->order().id == orderId, 20000);
        QTRY_VERIFY(m_player->isPlaying());
        closeDialog();
        QTRY_VERIFY(!m_player->isPlaying());
    }

    void closeDialog()
    {
        QPushButton *close = findByText<QPushButton>(dialog(), u"Fermer"_s);
        QVERIFY(close);
        QTRY_VERIFY(close->isEnabled());
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!shell()->isDialogOpen());
    }

    // Nothing more opens, even after a refresh, and every order was announced at most once. The window was
    // brought forward for each alert and `otherRaises` times besides.
    void nothingTwice(int otherRaises = 0)
    {
        shell()->refreshCurrentPage();
        QTest::qWait(1500);
        QVERIFY(!shell()->isDialogOpen());
        for (const qint64 orderId : m_alerts->orders())
            QVERIFY2(m_alerts->count(orderId) == 1, qPrintable(u"order %1 announced twice"_s.arg(orderId)));
        QCOMPARE(m_player->playCount(), m_alerts->total());
        QCOMPARE(m_host->restoreCount(), m_alerts->total() + otherRaises);
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        qInfo("%s clocks: offline after %d ms, realtime refused for %d ms, dashboard failing for %d ms, "
              "request deadline %d ms",
              clocks().full ? "full" : "shortened", ms(clocks().offlineAfter), ms(clocks().realtimeRefusal),
              ms(clocks().dashboardFailure), ms(clocks().requestDeadline));
    }

    void init()
    {
        m_sandbox = std::make_unique<SandboxBackend>();
        // A strict "in_progress" filter: no announcement may rest on what it lists.
        QVERIFY2(m_sandbox->start(0, {SandboxBackend::kStrictInProgress}),
                 qPrintable(m_sandbox->errorString()));
        m_host = std::make_unique<ScriptedDesktopHost>();
        m_store = std::make_shared<MemoryKeyValueStore>();
        SelvaneAppServices services;
        services.apiBaseUrl = m_sandbox->url();
        services.realtimeUrl = m_sandbox->url();
        services.apiLimits.total = clocks().requestDeadline;
        services.realtimeTimings.offlineAfter = clocks().offlineAfter;
        services.realtimeTimings.offlineReloadInterval = clocks().offlineAfter;
        services.secureStore = m_store;
        services.desktopHost = m_host.get();
        m_app = showRoot(std::move(services), m_player);
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        QVERIFY(QTest::qWaitFor([this] { return m_app->screen() == SelvaneApp::Screen::SignIn; }, 10000));
        m_alerts = std::make_unique<AlertLog>();
        QVERIFY(signIn());
        QTRY_VERIFY(!shell()->state()->dashboardResult().isLoading());
    }

    void cleanup()
    {
        m_alerts.reset();
        QVERIFY(endRoot(m_app, m_player));
        m_host.reset();
        m_sandbox.reset();
    }

    void cleanupTestCase()
    {
        qInfo("time from order creation to alert on screen:\n%s", qPrintable(m_report.join(u'\n')));
    }

    // The server drops the realtime connection ten times in a row, as a flaky network would.
    void realtimeDroppedTenTimes()
    {
        qint64 during = 0;
        qint64 duringAt = 0;
        for (int drop = 1; drop <= 10; ++drop) {
            QVERIFY(m_sandbox->post(u"realtime/drop"_s).value("dropped", 0) >= 1);
            if (drop == 5) {
                // While the client is away: its notification is lost, the resync finds it.
                duringAt = m_alerts->now();
                during = createOrder();
            }
            QTRY_VERIFY_WITH_TIMEOUT(health() != u"En direct"_s, 5000);
            QVERIFY(connected());
        }
        announcedOnce(u"during the drops"_s, during, duringAt);
        const qint64 afterAt = m_alerts->now();
        announcedOnce(u"after the drops"_s, createOrder(), afterAt);
        nothingTwice();
    }

    // The backend process dies and is started again on the same port; its sessions and orders survive.
    void sandboxKilledAndRestarted()
    {
        m_sandbox->kill();
        QTRY_VERIFY_WITH_TIMEOUT(health().startsWith(u"Reconnexion"_s), 10000);
        QTest::qWait(3000);
        QVERIFY2(m_sandbox->restart(), qPrintable(m_sandbox->errorString()));
        // Created before the portal is back: only the resync can find it.
        const qint64 duringAt = m_alerts->now();
        const qint64 during = createOrder();
        announcedOnce(u"right after the restart"_s, during, duringAt);
        QVERIFY(connected());
        const qint64 afterAt = m_alerts->now();
        announcedOnce(u"after the restart"_s, createOrder(), afterAt);
        nothingTwice();
    }

    // The server sends the client away with a Socket.IO disconnect, after which no client comes back by
    // itself.
    void serverSideDisconnect()
    {
        QVERIFY(m_sandbox->post(u"realtime/disconnect"_s).value("disconnected", 0) >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(health().startsWith(u"Reconnexion"_s), 5000);
        const qint64 duringAt = m_alerts->now();
        const qint64 during = createOrder();
        announcedOnce(u"while sent away"_s, during, duringAt);
        QVERIFY(connected());
        const qint64 afterAt = m_alerts->now();
        announcedOnce(u"after coming back"_s, createOrder(), afterAt);
        nothingTwice();
    }

    // The realtime server refuses every connection while the backend answers: the catch-up reloads
    // announce the orders.
    void realtimeRefusedWhileHttpWorks()
    {
        QElapsedTimer outage;
        outage.start();
        QVERIFY(m_sandbox->setFaults({{"refuse_realtime", true}}).is_object());
        QVERIFY(m_sandbox->post(u"realtime/drop"_s).value("dropped", 0) >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(health().startsWith(u"Hors ligne depuis"_s),
                                 ms(clocks().offlineAfter) + 5000);
        QVERIFY(shell()->state()->realtimeWatch()->isCatchingUp());

        const qint64 duringAt = m_alerts->now();
        const qint64 during = createOrder();
        announcedOnce(u"while refused"_s, during, duringAt, ms(clocks().offlineAfter) * 2 + 10000);
        // Keep refusing for the whole outage: nothing more opens meanwhile.
        const qint64 left = ms(clocks().realtimeRefusal) - outage.elapsed();
        if (left > 0)
            QTest::qWait(int(left));
        QVERIFY(!shell()->isDialogOpen());
        QCOMPARE(m_alerts->count(during), 1);

        QVERIFY(m_sandbox->setFaults({{"refuse_realtime", false}}).is_object());
        QVERIFY(connected(20000));
        QVERIFY(!shell()->state()->realtimeWatch()->isCatchingUp());
        const qint64 afterAt = m_alerts->now();
        announcedOnce(u"after the refusal"_s, createOrder(), afterAt);
        nothingTwice();
    }

    // The dashboard answers 500s and unreadable bodies for a while, then recovers.
    void dashboardFailsThenRecovers()
    {
        const std::string dashboard = "selvane_portal_dashboard";
        QVERIFY(
            m_sandbox
                ->setFaults(
                    {{"next", Json::array({{{"operation", dashboard}, {"count", 1}, {"status", 500}},
                                           {{"operation", dashboard},
                                            {"count", 1},
                                            {"status", 200},
                                            {"raw", "{\"success\": tru"}},
                                           {{"operation", dashboard},
                                            {"count", 1},
                                            {"status", 200},
                                            {"raw_base64", "eyJzdWNjZXNzIjp0cnVlLCJkYXRhIjp7IsMoIjoxfX0="}},
                                           {{"operation", dashboard},
                                            {"for_ms", ms(clocks().dashboardFailure)},
                                            {"status", 502},
                                            {"raw", "<html>Bad gateway</html>"},
                                            {"content_type", "text/html"}}})}})
                .is_object());
        QElapsedTimer failing;
        failing.start();
        // Three orders during the failure: their reloads get a broken dashboard every time.
        QList<std::pair<qint64, qint64>> during;
        for (int i = 0; i < 3; ++i) {
            during.append({m_alerts->now(), createOrder()});
            announcedOnce(u"dashboard failing (%1)"_s.arg(i + 1), during.last().second, during.last().first);
            QVERIFY(shell()->state()->dashboardResult().isFailed());
        }
        const qint64 left = ms(clocks().dashboardFailure) - failing.elapsed();
        if (left > 0)
            QTest::qWait(int(left) + 200);

        const qint64 afterAt = m_alerts->now();
        announcedOnce(u"dashboard back"_s, createOrder(), afterAt);
        QTRY_VERIFY(shell()->state()->dashboardResult().isReady());
        nothingTwice();
    }

    // A validation whose reply body never ends: the dialog reports the time-out, "Fermer" works again and
    // the ringing stops on close.
    void stalledValidationBody()
    {
        const qint64 createdAt = m_alerts->now();
        const qint64 orderId = createOrder();
        QTRY_VERIFY_WITH_TIMEOUT(dialog() && dialog()->isVisible() && dialog()->order().id == orderId, 20000);
        m_report << u"stalledValidationBody | before the stall: %1 ms"_s.arg(m_alerts->shownAt(orderId) -
                                                                             createdAt);
        QTRY_VERIFY(m_player->isPlaying());
        QVERIFY(m_sandbox
                    ->setFaults(
                        {{"next",
                          {{"operation", "client_validate_food_order"}, {"status", 200}, {"stall", true}}}})
                    .is_object());

        QElapsedTimer waited;
        waited.start();
        QTest::mouseClick(findByText<ActionButton>(dialog(), u"Valider la commande"_s), Qt::LeftButton);
        QVERIFY(dialog()->isSubmitting());
        QVERIFY(!findByText<QPushButton>(dialog(), u"Fermer"_s)->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(dialog()->errorMessage(),
                                  u"Le serveur met trop de temps à répondre. Réessayez."_s,
                                  ms(clocks().requestDeadline) + 10000);
        qInfo("the stalled validation ended after %lld ms", waited.elapsed());
        // Not before the deadline (a coarse timer may fire up to 5 % early).
        QVERIFY(waited.elapsed() >= ms(clocks().requestDeadline) * 9 / 10);
        QVERIFY(!dialog()->isSubmitting());
        QVERIFY(m_player->isPlaying());
        closeDialog();
        QTRY_VERIFY(!m_player->isPlaying());

        const qint64 afterAt = m_alerts->now();
        announcedOnce(u"after the stall"_s, createOrder(), afterAt);
        nothingTwice();
    }

    // The backend ends the session in the middle of the work: back to the sign-in page with a message, the
    // remembered session forgotten; after signing in again, the orders are announced once.
    void sessionRefusedMidSession()
    {
        // As if "Se souvenir de moi" had kept it: a refused session must not come back at the next start.
        const QString rememberedKey = QString::fromLatin1(SecureSelvaneSessionStore::kKey);
        m_store->setValue(rememberedKey, u"{}"_s);
        QVERIFY(m_sandbox->post(u"sessions/expire"_s).value("expired", 0) >= 1);
        const qint64 duringAt = m_alerts->now();
        const qint64 during = createOrder();
        // The realtime server refuses the ended token; the next portal request (the catch-up) gets 401.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() == SelvaneApp::Screen::SignIn,
                                 ms(clocks().offlineAfter) * 2 + 10000);
        QCOMPARE(m_app->sessionEndedText(), SelvaneApp::kSessionRefusedMessage);
        QVERIFY(!m_app->session());
        QTRY_VERIFY(!m_store->value(rememberedKey));
        QCOMPARE(m_alerts->count(during), 0);

        QVERIFY(signIn());
        announcedOnce(u"ended session, after signing in again"_s, during, duringAt);
        const qint64 afterAt = m_alerts->now();
        announcedOnce(u"after signing in again"_s, createOrder(), afterAt);
        // The refused session brought the window forward with the sign-in page.
        nothingTwice(1);
    }
};

QTEST_MAIN(TestFaultMatrix)
#include "tst_fault_matrix.moc"
