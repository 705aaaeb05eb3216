// From the sandbox being asked for a new order to that order's dialog drawn on screen with the ringtone
// playing, through the real root, backend client, realtime service and audio player (on the default output),
// N times in a row (20 by default). Prints every run's milestones and the median and worst of the whole road.
// The floor is the shell's 250 ms quiet period plus one dashboard round trip, printed too.
// Run inside scripts/lib/headless-session.sh (a sound server) from the source tree:
//   SELVANE_LATENCY_RUNS=20 ./benchmarks/bench_new_order_latency

#include "signed_in_portal.h"

#include "data/qt_audio_player.h"
#include "pages/shell/order_details_dialog.h"
#include "theme/app_theme.h"
#include "widgets/next_frame.h"
#include "widgets/snackbar_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

class BenchNewOrderLatency : public QObject
{
    Q_OBJECT

    QProcess m_sandbox;
    QString m_url;
    QNetworkAccessManager m_network;
    std::unique_ptr<SelvaneApp> m_app;
    QtAudioPlayer *m_player = nullptr;

    SelvaneShell *shell() const { return qobject_cast<SelvaneShell *>(m_app->currentScreen()); }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        m_url = bench::startSandbox(m_sandbox);
        QVERIFY(!m_url.isEmpty());

        SelvaneAppServices services;
        services.apiBaseUrl = m_url;
        services.realtimeUrl = m_url;
        services.secureStore = std::make_shared<bench::ForgetfulStore>();
        auto player = std::make_unique<QtAudioPlayer>();
        m_player = player.get();
        services.audioPlayer = std::move(player);
        m_app = std::make_unique<SelvaneApp>(std::move(services));
        m_app->resize(1280, 800);
        m_app->show();
        QVERIFY(bench::signInAsOwner(*m_app));
        QTest::qWait(2000);
    }

    void cleanupTestCase()
    {
        m_app.reset();
        m_sandbox.terminate();
        m_sandbox.waitForFinished(5000);
    }

    void announcementLatency()
    {
        const int runs = std::max(1, qEnvironmentVariableIntValue("SELVANE_LATENCY_RUNS"));
        QList<double> shown;
        QList<double> floors;
        QList<double> cpu;
        for (int run = 0; run < runs; ++run) {
            // Milestones, in ms from the request for a new order; -1 until reached.
            double message = -1, reload = -1, dashboard = -1, announced = -1, ringing = -1, opened = -1,
                   drawn = -1;
            // CPU time of the UI thread from the dashboard's arrival to the dialog drawn: the work of the two
            // frames and of the dialog, whatever else the machine does.
            double cpuAtDashboard = 0, cpuToAnnounced = -1, cpuToDrawn = -1;
            // Found once: the look below runs after every event, where a search would slow the road timed.
            const SnackbarHost *messages = SnackbarHost::of(shell());
            const QString previousMessage = messages->message();
            QElapsedTimer clock;
            QEventLoop road;
            const PendingResultState *before = shell()->state()->dashboardResult().state();
            const PendingResultState *reloading = nullptr;
            auto now = [&] { return double(clock.nsecsElapsed()) / 1e6; };
            // Looked at after every event the program handles.
            struct Spy : QObject
            {
                std::function<void()> look;
                std::function<void(QObject *, QEvent *)> see;
                bool eventFilter(QObject *watched, QEvent *event) override
                {
                    see(watched, event);
                    look();
                    return false;
                }
            } spy;
            // When the window begins its first frame after the dashboard's arrival.
            double frame = -1;
            spy.see = [&](QObject *watched, QEvent *event) {
                if (frame < 0 && dashboard >= 0 && event->type() == QEvent::UpdateRequest &&
                    watched == m_app.get())
                    frame = now();
            };
            spy.look = [&] {
                SelvaneShell *current = shell();
                if (!current || !clock.isValid())
                    return;
                const QString shownMessage = messages->message();
                if (message < 0 && shownMessage != previousMessage &&
                    shownMessage.startsWith(u"Nouvelle commande"_s))
                    message = now();
                if (!reloading && current->state()->dashboardResult().state() != before) {
                    reloading = current->state()->dashboardResult().state();
                    reload = now();
                }
                if (reloading && dashboard < 0 && current->state()->dashboardResult().state() == reloading &&
                    !current->state()->dashboardResult().isLoading()) {
                    dashboard = now();
                    cpuAtDashboard = threadCpuMs();
                }
                // The frame showing the reloaded data is drawn: the announcement begins.
                if (announced < 0 && current->isDialogOpen()) {
                    announced = now();
                    cpuToAnnounced = threadCpuMs() - cpuAtDashboard;
                }
                if (ringing < 0 && m_player->isPlaying())
                    ringing = now();
                OrderDetailsDialog *dialog = current->orderDialog();
                if (opened < 0 && dialog && dialog->isVisible()) {
                    opened = now();
                    afterNextFrame(dialog, [&] {
                        drawn = now();
                        cpuToDrawn = threadCpuMs() - cpuAtDashboard;
                        road.quit();
                    });
                }
            };
            qApp->installEventFilter(&spy);
            QTest::qWait(300);
            clock.start();
            QNetworkRequest request(QUrl(m_url + u"/sandbox/orders"_s));
            request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
            std::unique_ptr<QNetworkReply> created(m_network.post(request, "{}"));
            // The event loop as the program runs it, until the dialog is drawn: QTest::qWaitFor naps 10 ms
            // between its looks, which would add up to 10 ms to every hop of the road being timed.
            QTimer::singleShot(20000, &road, &QEventLoop::quit);
            road.exec();
            qApp->removeEventFilter(&spy);
            QVERIFY2(drawn >= 0, "no dialog drawn within 20 s");
            if (!created->isFinished())
                QVERIFY(QTest::qWaitFor([&] { return created->isFinished(); }, 10000));
            QCOMPARE(created->error(), QNetworkReply::NoError);
            shown << drawn;
            // The floor of this run: the quiet period, and the dashboard's own round trip.
            floors << message + 250 + (dashboard - reload);
            qInfo("run %2d: message %5.1f  reload %5.1f  dashboard %5.1f  frame %5.1f  announced %5.1f  "
                  "ringing %5.1f  dialog %5.1f  drawn %5.1f ms; "
                  "UI thread CPU from dashboard to announced %4.1f, to drawn %4.1f ms",
                  run + 1, message, reload, dashboard, frame, announced, ringing, opened, drawn,
                  cpuToAnnounced, cpuToDrawn);
            cpu << cpuToDrawn;

            QPushButton *close = findByText<QPushButton>(shell()->orderDialog(), u"Fermer"_s);
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([this] { return !shell()->isDialogOpen() && !m_player->isPlaying(); },
                                    20000));
            QVERIFY(QTest::qWaitFor(
                [this] {
                    return !shell()->state()->dashboardResult().isLoading() &&
                           !shell()->state()->ordersResult().isLoading() &&
                           !shell()->state()->financesResult().isLoading() &&
                           !shell()->state()->establishmentsResult().isLoading();
                },
                20000));
        }
        std::sort(shown.begin(), shown.end());
        std::sort(cpu.begin(), cpu.end());
        qInfo("new order to dialog drawn, ringing, over %lld runs: median %.1f ms, worst %.1f ms "
              "(floor: median %.1f ms; UI thread CPU from dashboard to drawn: median %.1f ms, worst %.1f ms)",
              qint64(shown.size()), median(shown), shown.last(), median(floors), median(cpu), cpu.last());
    }
};

QTEST_MAIN(BenchNewOrderLatency)
#include "bench_new_order_latency.moc"
