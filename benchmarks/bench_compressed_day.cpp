// A merchant's day compressed into minutes, through the real root, backend client, realtime service and
// audio player against the sandbox backend: 1,500 orders (SELVANE_DAY_ORDERS), one every 250 ms, every 7th
// created right after the realtime connection was dropped (its notification is lost), every 11th dated
// behind the dashboard's recent orders (only the look-up of the newest orders finds it), with the sandbox
// reading "in_progress" strictly. The realtime clocks run ten times faster, as the day does. Each alert is
// validated as soon as it is on screen. Prints the orders never announced, the orders announced twice and
// the growth of the resident memory over the day (after a warm-up of 50 orders).
// Run inside scripts/lib/headless-session.sh (a sound server) from the source tree:
//   SELVANE_DAY_ORDERS=1500 ./benchmarks/bench_compressed_day

#include "harness/await_task.h"
#include "signed_in_portal.h"

#include "data/qt_audio_player.h"
#include "pages/shell/order_details_dialog.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <QCoroNetworkReply>
#include <QCoroTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kPace = 250ms;
constexpr int kWarmUpOrders = 50;

// Every alert that reaches the screen, counted by order; each is validated as a quick merchant would.
class Kitchen : public QObject
{
public:
    Kitchen() { qApp->installEventFilter(this); }
    ~Kitchen() override { qApp->removeEventFilter(this); }

    int timesAnnounced(qint64 orderId) const { return m_announced.value(orderId); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<OrderDetailsDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isAlert()) {
            ++m_announced[dialog->order().id];
            QTimer::singleShot(50ms, dialog, &OrderDetailsDialog::validateOrder);
        }
        return false;
    }

private:
    QHash<qint64, int> m_announced;
};

} // namespace

class BenchCompressedDay : public QObject
{
    Q_OBJECT

    QProcess m_sandbox;
    QString m_url;
    QNetworkAccessManager m_network;
    std::unique_ptr<SelvaneApp> m_app;
    std::unique_ptr<Kitchen> m_kitchen;
    QList<qint64> m_created;

    QCoro::Task<nlohmann::json> control(QString path, nlohmann::json body = nlohmann::json::object())
    {
        QNetworkRequest request(QUrl(m_url + u"/sandbox/"_s + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        const std::unique_ptr<QNetworkReply> reply(
            m_network.post(request, QByteArray::fromStdString(body.dump())));
        co_await reply.get();
        co_return nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
    }

    // Orders `first` to `last` of the day, one every kPace.
    QCoro::Task<> createOrders(int first, int last)
    {
        QElapsedTimer pace;
        pace.start();
        for (int order = first; order <= last; ++order) {
            if (order % 7 == 0)
                co_await control(u"realtime/drop"_s);
            // Built apart: g++ 12 cannot keep a braced list alive across a co_await.
            const nlohmann::json body = {{"behind_recent", order % 11 == 0}};
            const nlohmann::json created = co_await control(u"orders"_s, body);
            // An order the sandbox did not create counts as missed.
            m_created << (created.is_object() ? created.value("delivery_id", qint64(0)) : 0);
            const auto due = kPace * (order - first + 1) - std::chrono::milliseconds(pace.elapsed());
            if (due > 0ms)
                co_await QCoro::sleepFor(due);
        }
    }

    // Waits until every order created so far has been announced, or nothing new was for 60 s.
    void waitForAnnouncements()
    {
        int announced = -1;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 60000) {
            const int now = int(std::count_if(m_created.cbegin(), m_created.cend(), [this](qint64 id) {
                return m_kitchen->timesAnnounced(id) > 0;
            }));
            if (now == m_created.size())
                return;
            if (now != announced) {
                announced = now;
                quiet.restart();
            }
            QTest::qWait(200);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        m_url = bench::startSandbox(m_sandbox, {u"--strict-in-progress"_s});
        QVERIFY(!m_url.isEmpty());

        SelvaneAppServices services;
        services.apiBaseUrl = m_url;
        services.realtimeUrl = m_url;
        services.secureStore = std::make_shared<bench::ForgetfulStore>();
        services.audioPlayer = std::make_unique<QtAudioPlayer>();
        services.realtimeTimings = SelvaneRealtimeTimings(SocketIoTimings{.reconnectionDelay = 100ms,
                                                                          .reconnectionDelayMax = 1000ms,
                                                                          .randomizationFactor = 0.5,
                                                                          .timeout = 15000ms,
                                                                          .stableAfter = 1000ms});
        services.realtimeTimings.offlineAfter = 3000ms;
        services.realtimeTimings.offlineReloadInterval = 3000ms;
        m_app = std::make_unique<SelvaneApp>(std::move(services));
        m_app->resize(1280, 800);
        m_app->show();
        QVERIFY(bench::signInAsOwner(*m_app));
        m_kitchen = std::make_unique<Kitchen>();
    }

    void cleanupTestCase()
    {
        m_kitchen.reset();
        m_app.reset();
        m_sandbox.terminate();
        m_sandbox.waitForFinished(5000);
    }

    void compressedDay()
    {
        const int asked = qEnvironmentVariableIntValue("SELVANE_DAY_ORDERS");
        const int orders = asked > 0 ? asked : 1500;
        awaitTask(createOrders(1, kWarmUpOrders), 10min);
        waitForAnnouncements();
        QTest::qWait(3000);
        const qint64 residentBefore = bench::residentKiB();

        QElapsedTimer day;
        day.start();
        m_created.clear();
        awaitTask(createOrders(kWarmUpOrders + 1, kWarmUpOrders + orders), 24h);
        waitForAnnouncements();
        const qint64 dayMs = day.elapsed();
        // The heap is given back to the system a few seconds after the last dialog.
        QTest::qWait(3000);
        const qint64 residentAfter = bench::residentKiB();

        int missed = 0;
        int twice = 0;
        for (const qint64 id : std::as_const(m_created)) {
            const int times = m_kitchen->timesAnnounced(id);
            missed += times == 0;
            twice += times > 1;
        }
        qInfo("compressed day: %d orders (every 7th after a dropped connection, every 11th behind the recent "
              "orders) in %.1f s: %d missed, %d announced twice; resident memory %lld KiB -> %lld KiB "
              "(growth %+lld KiB)",
              int(m_created.size()), double(dayMs) / 1000, missed, twice, residentBefore, residentAfter,
              residentAfter - residentBefore);
        QCOMPARE(missed, 0);
        QCOMPARE(twice, 0);
    }
};

QTEST_MAIN(BenchCompressedDay)
#include "bench_compressed_day.moc"
