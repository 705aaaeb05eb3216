#include "harness/await_task.h"
#include "support/sandbox_portal.h"

#include "data/selvane_api.h"
#include "data/user_preferences.h"
#include "harness/widget_lookup.h"
#include "main/selvane_app.h"
#include "pages/login_page.h"
#include "pages/shell/connection_indicator.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/top_bar.h"
#include "portal/order_announcer.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/snackbar_host.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kShowWindow = u"restoreAndActivate"_s;
const QString kValidate = u"client_validate_food_order"_s;

} // namespace

// The road of a new order through the whole program: the real root, backend client and realtime
// service against the sandbox backend; only the desktop host and the audio output are scripted. The
// sandbox reads "in_progress" strictly (orders being prepared only, not those waiting for validation), a
// fair reading of a backend's filter on which no announcement may depend.
class TestNewOrderRoad : public QObject, private SandboxPortal
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    OrderDetailsDialog *dialog() const { return shell() ? shell()->orderDialog() : nullptr; }

    // Starts the sandbox with `pending` orders waiting, the root, and signs in through the sign-in page;
    // true once the realtime connection is open too. The merchant's preferences start afresh in a file
    // of the test's.
    bool signIn(int pending, ShellSettings settings = {})
    {
        settings.preferencesPath = m_folder.filePath(u"preferences.ini"_s);
        QFile::remove(settings.preferencesPath);
        return startSignedIn(pending, {SandboxBackend::kStrictInProgress}, std::move(settings)) &&
               QTest::qWaitFor([this] { return realtimeConnections() > 0; }, 20000);
    }

    int realtimeConnections()
    {
        int connections = 0;
        const nlohmann::json state = sandbox->state();
        if (state.is_object()) {
            for (const auto &account : state["accounts"])
                connections += account.value("realtime_connections", 0);
        }
        return connections;
    }

    bool alertShows(qint64 orderId)
    {
        return QTest::qWaitFor(
            [&] {
                OrderDetailsDialog *shown = dialog();
                // On screen means with room for its content, not merely visible.
                return shown && shown->isVisible() && !shown->visibleRegion().isEmpty() &&
                       shown->order().id == orderId && shown->isAlert();
            },
            20000);
    }

    bool dialogClosed()
    {
        return QTest::qWaitFor([this] { return !shell()->isDialogOpen(); }, 20000);
    }

    void clickClose()
    {
        QPushButton *close = findByText<QPushButton>(dialog(), u"Fermer"_s);
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
    }

    // The orders waiting for their alert, oldest first.
    QList<qint64> waitingInLine() const
    {
        QList<qint64> ids;
        for (const SelvaneOrder &order : shell()->state()->announcer()->line())
            ids << order.id;
        return ids;
    }

    // After `alerts` alerts, a refresh of the dashboard opens none again.
    void expectNothingMoreAnnounced(int alerts)
    {
        shell()->refreshCurrentPage();
        QVERIFY(settled());
        QTest::qWait(300);
        QVERIFY(!shell()->isDialogOpen());
        QCOMPARE(player->playCount(), alerts);
        QCOMPARE(host->callCount(kShowWindow), alerts);
    }

    bool settled()
    {
        return QTest::qWaitFor(
            [this] {
                SelvaneShell *current = shell();
                return current && !current->state()->dashboardResult().isLoading() &&
                       !current->state()->ordersResult().isLoading() &&
                       !current->state()->financesResult().isLoading() &&
                       !current->state()->establishmentsResult().isLoading();
            },
            20000);
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void init() { host = std::make_unique<ScriptedDesktopHost>(); }

    void cleanup() { QVERIFY(stop()); }

    void aNewOrderIsAnnouncedRungAndValidated()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        QVERIFY(sandbox->clearRequests().is_object());

        const nlohmann::json created = sandbox->createOrder();
        const qint64 deliveryId = created["delivery_id"].get<qint64>();
        const qint64 establishment = created["food_selvane_id"].get<qint64>();
        QTRY_COMPARE(bottomMessage(), u"Nouvelle commande #QNT-%1 reçue"_s.arg(deliveryId));

        QVERIFY(alertShows(deliveryId));
        QVERIFY(findByText<QLabel>(dialog(), u"Nouvelle commande à valider"_s));
        QCOMPARE(host->calls(), QStringList{kShowWindow});
        QVERIFY(player->isPlaying());
        QVERIFY(player->isLooping());
        // One reload of the four data sets and of the orders waiting for validation (side by side, so in
        // any order).
        const auto reload = [this] {
            QStringList operations = recordedFields(sandbox->requests(), "operation");
            operations.sort();
            return operations;
        };
        QTRY_COMPARE(reload(), QStringList({u"selvane_portal_dashboard"_s, u"selvane_portal_establishments"_s,
                                            u"selvane_portal_finances"_s, u"selvane_portal_orders"_s,
                                            u"selvane_portal_orders"_s}));

        auto *preparation = dialog()->findChild<QComboBox *>();
        QVERIFY(preparation);
        QCOMPARE(dialog()->preparationMinutes(), 30);
        QTest::keyClick(preparation, Qt::Key_Down);
        QCOMPARE(dialog()->preparationMinutes(), 45);
        QVERIFY(sandbox->clearRequests().is_object());
        QTest::mouseClick(findByText<ActionButton>(dialog(), u"Valider la commande"_s), Qt::LeftButton);

        QVERIFY(dialogClosed());
        QTRY_VERIFY(!player->isPlaying());
        QCOMPARE(bottomMessage(), u"Commande validée et mise en préparation."_s);
        QVERIFY(settled());
        const nlohmann::json validations = sandbox->requests(kValidate);
        QCOMPARE(validations.size(), 1u);
        QCOMPARE(QString::fromStdString(validations[0]["body"]),
                 u"{\"selvane_id\":%1,\"delivery_id\":%2,\"preparation_minutes\":45}"_s.arg(establishment)
                     .arg(deliveryId));
        QStringList after = recordedFields(sandbox->requests(), "operation");
        after.sort();
        QCOMPARE(after, QStringList({kValidate, u"selvane_portal_dashboard"_s, u"selvane_portal_orders"_s}));

        // Not announced again, even by a refresh.
        shell()->refreshCurrentPage();
        QVERIFY(settled());
        QTest::qWait(300);
        QVERIFY(!shell()->isDialogOpen());
        QCOMPARE(host->callCount(kShowWindow), 1);
        QCOMPARE(player->playCount(), 1);
    }

    void threeOrdersWaitingAtSignInOpenInTurn()
    {
        QVERIFY(signIn(3));
        QVERIFY(settled());
        QList<SelvaneOrder> pending;
        for (const SelvaneOrder &order : shell()->state()->dashboardResult().value().recentOrders) {
            if (order.isPendingValidation())
                pending << order;
        }
        QCOMPARE(pending.size(), 3);
        std::sort(pending.begin(), pending.end(), [](const SelvaneOrder &a, const SelvaneOrder &b) {
            return std::pair(a.createdAt, a.id) < std::pair(b.createdAt, b.id);
        });
        // Each alert rings anew (the next one may start ringing right after the previous one stopped).
        for (int turn = 0; turn < 3; ++turn) {
            QVERIFY(alertShows(pending.at(turn).id));
            QTRY_COMPARE(player->playCount(), turn + 1);
            QTRY_VERIFY(player->isPlaying());
            clickClose();
        }
        QVERIFY(dialogClosed());
        QTRY_VERIFY(!player->isPlaying());
        expectNothingMoreAnnounced(3);
    }

    // The lunch rush: two orders pushed within 100 ms of each other both ring, one after the other, and
    // each is validated with its own request.
    void twoOrdersTogetherBothRingAndAreValidated()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        QVERIFY(sandbox->clearRequests().is_object());
        const nlohmann::json first = sandbox->createOrder();
        const nlohmann::json second = sandbox->createOrder();

        QVERIFY(alertShows(first["delivery_id"].get<qint64>()));
        QTRY_VERIFY(player->isPlaying());
        QTest::mouseClick(findByText<ActionButton>(dialog(), u"Valider la commande"_s), Qt::LeftButton);
        QVERIFY(alertShows(second["delivery_id"].get<qint64>()));
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(player->playCount(), 2);
        QTest::keyClick(dialog()->findChild<QComboBox *>(), Qt::Key_Down);
        QTest::mouseClick(findByText<ActionButton>(dialog(), u"Valider la commande"_s), Qt::LeftButton);
        QVERIFY(dialogClosed());
        QTRY_VERIFY(!player->isPlaying());

        const auto validation = [](const nlohmann::json &order, int minutes) {
            return u"{\"selvane_id\":%1,\"delivery_id\":%2,\"preparation_minutes\":%3}"_s
                .arg(order["food_selvane_id"].get<qint64>())
                .arg(order["delivery_id"].get<qint64>())
                .arg(minutes);
        };
        const nlohmann::json validations = sandbox->requests(kValidate);
        QCOMPARE(validations.size(), 2u);
        QCOMPARE(QString::fromStdString(validations[0]["body"]), validation(first, 30));
        QCOMPARE(QString::fromStdString(validations[1]["body"]), validation(second, 45));
        expectNothingMoreAnnounced(2);
    }

    // Orders that arrive while an alert is on screen all open after it, in turn.
    void twoOrdersBehindAnOpenAlertBothOpenAfterIt()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        const qint64 shown = sandbox->createOrder()["delivery_id"].get<qint64>();
        QVERIFY(alertShows(shown));
        const qint64 second = sandbox->createOrder()["delivery_id"].get<qint64>();
        const qint64 third = sandbox->createOrder()["delivery_id"].get<qint64>();
        QTRY_COMPARE_WITH_TIMEOUT(waitingInLine(), QList<qint64>({second, third}), 20000);

        for (const qint64 next : {second, third}) {
            clickClose();
            QVERIFY(alertShows(next));
            QTRY_VERIFY(player->isPlaying());
        }
        clickClose();
        QVERIFY(dialogClosed());
        expectNothingMoreAnnounced(3);
    }

    // An order validated on another device while it waits for its turn never opens.
    void anOrderValidatedElsewhereBeforeItsTurnNeverOpens()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        const nlohmann::json first = sandbox->createOrder();
        const nlohmann::json second = sandbox->createOrder();
        QVERIFY(alertShows(first["delivery_id"].get<qint64>()));
        const qint64 elsewhere = second["delivery_id"].get<qint64>();
        QTRY_COMPARE_WITH_TIMEOUT(waitingInLine(), QList<qint64>{elsewhere}, 20000);

        SelvaneApi otherDevice(sandbox->url());
        const SelvaneSession session =
            awaitTask(otherDevice.login(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        awaitTask(
            otherDevice.validateOrder(session.token, elsewhere, second["food_selvane_id"].get<qint64>(), 20));

        clickClose();
        QVERIFY(dialogClosed());
        QTRY_VERIFY(waitingInLine().isEmpty());
        expectNothingMoreAnnounced(1);
    }

    // A chain's busy hour, or a server replaying its queue: a notification every 100 ms for 8 s never
    // leaves the quiet period, yet the first order rings within 2.5 s of its notification.
    void aSteadyStreamOfNotificationsStillRings()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        QElapsedTimer stream;
        qint64 rangAt = -1;
        QObject watch;
        connect(player, &ScriptedAudioPlayer::playStarted, &watch, [&] {
            if (rangAt < 0)
                rangAt = stream.elapsed();
        });
        stream.start();
        const qint64 first = sandbox->createOrder()["delivery_id"].get<qint64>();
        for (int sent = 1; stream.elapsed() < 8000; ++sent) {
            QTest::qWait(int(std::max<qint64>(0, sent * 100 - stream.elapsed())));
            QVERIFY(sandbox->createOrder().is_object());
        }
        qInfo("a notification every 100 ms for 8 s: the first order rang after %lld ms", rangAt);
        QVERIFY2(rangAt >= 0 && rangAt <= 2500, qPrintable(QString::number(rangAt)));
        // The newest orders the dashboard shows open at once; the first, older than them, waits its turn.
        QVERIFY(dialog() && dialog()->isAlert());
        QTRY_VERIFY(dialog()->order().id == first || waitingInLine().contains(first));
    }

    // A realtime server, or a proxy before it, that accepts every connection and drops it 100 ms later,
    // for 30 s: the portal neither hammers it nor reloads in a loop, and an order rings once the server
    // holds again.
    void aFlappingRealtimeServerIsNotHammered()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        const int acceptedBefore = sandbox->state().value("realtime_connections_accepted", 0);
        QVERIFY(sandbox->clearRequests().is_object());
        QVERIFY(sandbox->setFaults({{"flap_realtime_ms", 100}}).is_object());
        QVERIFY(sandbox->post(u"realtime/drop"_s).value("dropped", 0) >= 1);
        QTest::qWait(30000);
        QVERIFY(sandbox->setFaults({{"flap_realtime_ms", 0}}).is_object());
        const int connections = sandbox->state().value("realtime_connections_accepted", 0) - acceptedBefore;
        const int reloads = int(sandbox->requests(u"selvane_portal_dashboard"_s).size());
        qInfo("30 s of a server dropping every connection after 100 ms: %d connections, %d reloads",
              connections, reloads);
        QVERIFY2(connections >= 1 && connections <= 8, qPrintable(QString::number(connections)));
        QVERIFY2(reloads <= 8, qPrintable(QString::number(reloads)));

        const qint64 deliveryId = sandbox->createOrder()["delivery_id"].get<qint64>();
        QVERIFY(alertShows(deliveryId));
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(player->playCount(), 1);
    }

    // A new order while the merchant reads another one: the alert takes its place at once and rings; the
    // order read comes back once the alert is closed.
    void anAlertTakesThePlaceOfADetailsDialog()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        const SelvaneOrder seen = shell()->state()->dashboardResult().value().recentOrders.first();
        shell()->showOrderDetails(seen);
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        QVERIFY(!dialog()->isAlert());

        const qint64 deliveryId = sandbox->createOrder()["delivery_id"].get<qint64>();
        QVERIFY(alertShows(deliveryId));
        QCOMPARE(host->calls(), QStringList{kShowWindow});
        QTRY_VERIFY(player->isPlaying());
        clickClose();
        QTRY_VERIFY_WITH_TIMEOUT(dialog() && dialog()->isVisible() && dialog()->order().id == seen.id, 20000);
        QVERIFY(!dialog()->isAlert());
        QTRY_VERIFY(!player->isPlaying());
    }

    // The reloads fail for 3 s after a notification (a proxy answering 502): the top bar says the orders are
    // checked again, and the order rings soon after the backend answers again, with no other event.
    void anOrderRingsOnceTheBackendAnswersAgain()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        constexpr qint64 kOutageMs = 3000;
        QVERIFY(sandbox->setFaults({{"next", {{"status", 502}, {"for_ms", kOutageMs}}}}).is_object());
        QElapsedTimer outage;
        outage.start();
        const qint64 deliveryId = sandbox->createOrder()["delivery_id"].get<qint64>();
        ConnectionIndicator *indicator = shell()->topBar()->connectionIndicator();
        QTRY_VERIFY_WITH_TIMEOUT(indicator->isRecheckingOrders(), 10000);
        QCOMPARE(indicator->label(), u"Vérification des commandes…"_s);
        QVERIFY(alertShows(deliveryId));
        const qint64 afterReturn = outage.elapsed() - kOutageMs;
        qInfo("the order rang %lld ms after the backend answered again", afterReturn);
        QVERIFY2(afterReturn >= 0 && afterReturn <= 5000, qPrintable(QString::number(afterReturn)));
        QTRY_VERIFY_WITH_TIMEOUT(!indicator->isRecheckingOrders(), 20000);
    }

    // The look-up of the newest orders hangs while the dashboard answers: both orders of a rush still ring,
    // the second as soon as the first is validated.
    void aHangingLookUpHoldsNoAlert()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        QVERIFY(
            sandbox
                ->setFaults(
                    {{"next", {{"operation", "selvane_portal_orders"}, {"stall", true}, {"for_ms", 60000}}}})
                .is_object());
        const qint64 first = sandbox->createOrder()["delivery_id"].get<qint64>();
        const qint64 second = sandbox->createOrder()["delivery_id"].get<qint64>();
        QVERIFY(alertShows(first));
        QTRY_COMPARE_WITH_TIMEOUT(waitingInLine(), QList<qint64>{second}, 20000);
        QElapsedTimer validated;
        validated.start();
        QTest::mouseClick(findByText<ActionButton>(dialog(), u"Valider la commande"_s), Qt::LeftButton);
        QVERIFY(alertShows(second));
        qInfo("with the look-up hanging, the second order rang %lld ms after the first was validated",
              validated.elapsed());
        QVERIFY2(validated.elapsed() <= 3000, qPrintable(QString::number(validated.elapsed())));
        QVERIFY(sandbox->setFaults({{"next", nlohmann::json::array()}}).is_object());
    }

    // A burst of 12 notifications on a slow backend: one reload at a time, one more queued, and the last
    // order still found.
    void aBurstOnASlowBackendStacksNoReloads()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        QVERIFY(sandbox->setFaults({{"latency_ms", 1500}}).is_object());
        QVERIFY(sandbox->clearRequests().is_object());
        qint64 last = 0;
        for (int i = 0; i < 12; ++i) {
            last = sandbox->createOrder()["delivery_id"].get<qint64>();
            QTest::qWait(300);
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog() && (dialog()->order().id == last || waitingInLine().contains(last)),
                                 30000);
        const int dashboards = int(sandbox->requests(u"selvane_portal_dashboard"_s).size());
        qInfo("12 notifications 300 ms apart, replies after 1.5 s: %d dashboard reloads", dashboards);
        // 3.6 s of events, 1.5 s per reload, one at a time: never more than one per reply time, plus one.
        QVERIFY2(dashboards <= 5, qPrintable(QString::number(dashboards)));
        QVERIFY(sandbox->setFaults({{"latency_ms", 0}}).is_object());
    }

    void aRefusedValidationStaysInTheDialogAndKeepsRinging()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        const qint64 deliveryId = sandbox->createOrder()["delivery_id"].get<qint64>();
        QVERIFY(alertShows(deliveryId));
        const QString refusal = u"Cette commande n’est plus en attente de validation."_s;
        sandbox->setFaults({{"next",
                             {{"operation", kValidate.toStdString()},
                              {"status", 409},
                              {"body",
                               {{"success", false},
                                {"data", nullptr},
                                {"message", refusal.toStdString()},
                                {"reason", "order_not_pending"}}}}}});

        QTest::mouseClick(findByText<ActionButton>(dialog(), u"Valider la commande"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog()->errorMessage(), refusal, 20000);
        QVERIFY(!dialog()->isSubmitting());
        QVERIFY(dialog()->isVisible());
        QVERIFY(player->isPlaying());
        QVERIFY(findByText<QLabel>(dialog(), refusal));

        clickClose();
        QVERIFY(dialogClosed());
        QTRY_VERIFY(!player->isPlaying());
    }

    void closingWithFermerStopsTheRinging()
    {
        QVERIFY(signIn(1));
        QVERIFY(settled());
        QTRY_VERIFY_WITH_TIMEOUT(dialog() && dialog()->isVisible() && dialog()->isAlert(), 20000);
        const qint64 announced = dialog()->order().id;
        QTRY_VERIFY(player->isPlaying());
        clickClose();
        QVERIFY(dialogClosed());
        QTRY_VERIFY(!player->isPlaying());

        // The order still waits for validation, and is not announced again while the shell lives.
        shell()->refreshCurrentPage();
        QVERIFY(settled());
        bool stillPending = false;
        for (const SelvaneOrder &order : shell()->state()->dashboardResult().value().recentOrders)
            stillPending = stillPending || (order.id == announced && order.isPendingValidation());
        QVERIFY(stillPending);
        QTest::qWait(300);
        QVERIFY(!shell()->isDialogOpen());
        QCOMPARE(player->playCount(), 1);
    }

    // An alert closed with "Fermer" rings again once the reminder's interval has passed, and again after
    // each reminder closed the same way; an order validated elsewhere meanwhile never rings again.
    void aClosedAlertRingsAgainWhileItsOrderWaits()
    {
        // One minute of the interval lasts 400 ms here.
        QVERIFY(signIn(0, {.reminderMinute = std::chrono::milliseconds(400)}));
        QVERIFY(settled());
        shell()->preferences()->setReminderInterval(std::chrono::minutes(1));
        const nlohmann::json created = sandbox->createOrder();
        const qint64 id = created["delivery_id"].get<qint64>();

        for (int ring = 1; ring <= 2; ++ring) {
            QVERIFY(alertShows(id));
            QTRY_COMPARE(player->playCount(), ring);
            QTRY_VERIFY(player->isPlaying());
            clickClose();
            QVERIFY(dialogClosed());
            QElapsedTimer closedFor;
            closedFor.start();
            QTRY_VERIFY(!player->isPlaying());
            QVERIFY(alertShows(id));
            QVERIFY2(closedFor.elapsed() >= 400, qPrintable(QString::number(closedFor.elapsed())));
        }

        // Validated on another device while its third alert is open, which is then closed with "Fermer":
        // the reminder that follows finds it validated and never rings.
        QTRY_COMPARE(player->playCount(), 3);
        SelvaneApi otherDevice(sandbox->url());
        const SelvaneSession session =
            awaitTask(otherDevice.login(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        awaitTask(otherDevice.validateOrder(session.token, id, created["food_selvane_id"].get<qint64>(), 20));
        clickClose();
        QVERIFY(dialogClosed());
        QTest::qWait(1500);
        QVERIFY(!shell()->isDialogOpen());
        QCOMPARE(player->playCount(), 3);
    }

    // With reminders off, a closed alert stays closed.
    void noReminderWhenTurnedOff()
    {
        QVERIFY(signIn(0, {.reminderMinute = std::chrono::milliseconds(200)}));
        QVERIFY(settled());
        shell()->preferences()->setReminderInterval(std::chrono::minutes(1));
        shell()->preferences()->setRemindsWaitingOrders(false);
        const qint64 id = sandbox->createOrder()["delivery_id"].get<qint64>();
        QVERIFY(alertShows(id));
        clickClose();
        QVERIFY(dialogClosed());
        QTest::qWait(1000);
        QVERIFY(!shell()->isDialogOpen());
        QCOMPARE(player->playCount(), 1);
    }

    // The ringtone and volume chosen are what the alert plays.
    void theAlertPlaysTheRingtoneChosen()
    {
        QVERIFY(signIn(0));
        QVERIFY(settled());
        shell()->preferences()->setRingtoneId(u"low-bell"_s);
        shell()->preferences()->setRingtoneVolume(60);
        QVERIFY(alertShows(sandbox->createOrder()["delivery_id"].get<qint64>()));
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(player->asset(), u"audio/ringtone_low_bell.mp3"_s);
        QCOMPARE(player->volume(), 0.6);
    }

    // Printing at validation: the ticket goes to the chosen printer (a PDF printer here) without a dialog;
    // a printer that refuses it is said in a bottom message, and the order stays validated.
    void theTicketIsPrintedAtValidation_data()
    {
        QTest::addColumn<bool>("printerRefuses");
        QTest::newRow("printed") << false;
        QTest::newRow("printer refuses") << true;
    }

    void theTicketIsPrintedAtValidation()
    {
        QFETCH(bool, printerRefuses);
        const QString output = m_folder.filePath(printerRefuses ? u"absent/ticket.pdf"_s : u"ticket.pdf"_s);
        QFile::remove(output);
        ShellSettings settings;
        settings.printers = {[] { return QStringList{u"Cuisine"_s}; },
                             [output](const QString &) {
                                 auto printer = std::make_unique<QPrinter>();
                                 printer->setOutputFormat(QPrinter::PdfFormat);
                                 printer->setOutputFileName(output);
                                 return printer;
                             }};
        QVERIFY(signIn(0, std::move(settings)));
        QVERIFY(settled());
        shell()->preferences()->setTicketPrinter(u"Cuisine"_s);
        shell()->preferences()->setPrintsTicketAtValidation(true);

        const nlohmann::json created = sandbox->createOrder();
        const qint64 id = created["delivery_id"].get<qint64>();
        QVERIFY(alertShows(id));
        QTest::mouseClick(findByText<ActionButton>(dialog(), u"Valider la commande"_s), Qt::LeftButton);
        QVERIFY(dialogClosed());
        // No print dialog: the only thing over the frame is the bottom message.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // Printed off the UI thread, after the validation.
        QTRY_COMPARE(QFile::exists(output), !printerRefuses);
        QTRY_COMPARE(bottomMessage(), printerRefuses
                                          ? u"Le ticket de la commande QN-%1 n’a pas pu être imprimé\u00A0: "
                                            u"la commande reste validée."_s.arg(id)
                                          : u"Commande validée et mise en préparation."_s);
        QCOMPARE(sandbox->requests(kValidate).size(), 1u);
        shell()->refreshCurrentPage();
        QVERIFY(settled());
        for (const SelvaneOrder &order : shell()->state()->dashboardResult().value().recentOrders) {
            if (order.id == id)
                QVERIFY(!order.isPendingValidation());
        }
    }

    // On demand (SELVANE_MEASURE_MEMORY=1): resident memory once signed in, with every page of the shell
    // drawn once.
    void measureSignedInMemory()
    {
        if (!qEnvironmentVariableIsSet("SELVANE_MEASURE_MEMORY"))
            QSKIP("set SELVANE_MEASURE_MEMORY to measure");
        QVERIFY(signIn(0));
        QVERIFY(settled());
        QTRY_VERIFY(dialog() == nullptr || !dialog()->isVisible());
        using enum PortalState::Page;
        for (PortalState::Page page : {Establishments, Finances, Orders, Dashboard}) {
            shell()->selectPage(page);
            app->grab();
        }
        QTest::qWait(500);
        QFile status(u"/proc/self/status"_s);
        QVERIFY(status.open(QIODevice::ReadOnly));
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS") || line.startsWith("VmHWM"))
                qInfo("signed-in shell %s", line.simplified().constData());
        }
    }

    // On demand (SELVANE_LATENCY_RUNS=20): from the sandbox's notification to the dialog on screen with
    // the ringtone started.
    void measureAnnouncementLatency()
    {
        const int runs = qEnvironmentVariableIntValue("SELVANE_LATENCY_RUNS");
        if (runs <= 0)
            QSKIP("set SELVANE_LATENCY_RUNS to measure");
        QVERIFY(signIn(0));
        QVERIFY(settled());

        QList<double> latencies;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            double shownAfter = -1;
            QEventLoop road;
            QMetaObject::Connection watch = connect(player, &ScriptedAudioPlayer::playStarted, this, [&] {
                // The dialog opens right after the ringtone has started; take the frame that shows it.
                QTimer::singleShot(0, this, [&] {
                    if (dialog() && dialog()->isVisible())
                        shownAfter = double(clock.nsecsElapsed()) / 1e6;
                    road.quit();
                });
            });
            clock.start();
            const qint64 deliveryId = sandbox->createOrder()["delivery_id"].get<qint64>();
            // The event loop as the program runs it: QTest::qWaitFor naps 10 ms between its looks, which
            // would add up to 10 ms to every hop of the road being timed.
            if (shownAfter < 0) {
                QTimer::singleShot(20000, &road, &QEventLoop::quit);
                road.exec();
            }
            disconnect(watch);
            QVERIFY(shownAfter >= 0);
            QVERIFY(alertShows(deliveryId));
            latencies << shownAfter;
            clickClose();
            QVERIFY(dialogClosed());
            QVERIFY(settled());
        }
        std::sort(latencies.begin(), latencies.end());
        const double median =
            latencies.size() % 2
                ? latencies[latencies.size() / 2]
                : (latencies[latencies.size() / 2 - 1] + latencies[latencies.size() / 2]) / 2;
        qInfo("announcement latency over %d runs: median %.1f ms, worst %.1f ms", runs, median,
              latencies.last());
    }
};

QTEST_MAIN(TestNewOrderRoad)
#include "tst_new_order_road.moc"
