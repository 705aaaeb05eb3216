// The program through a sleep, against the sandbox and a stand-in power manager: a D-Bus daemon of the
// test's own plays the system bus, where the stand-in owns org.freedesktop.login1, hands out idle
// inhibitors (a pipe whose far end tells when the program closes its descriptor) and announces sleeps with
// PrepareForSleep, and a stand-in UPower says whether the computer runs on battery. The realtime connection
// is frozen by the sandbox as a dead network path would leave it.

#include "support/portal_window.h"

#include "data/selvane_realtime.h"
#include "host_window.h"
#include "main/selvane_app.h"
#include "pages/profile/keep_awake_card.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "platform/keep_awake_setting.h"
#include "theme/app_theme.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kLogindService = u"org.freedesktop.login1"_s;
const QString kLogindPath = u"/org/freedesktop/login1"_s;
const QString kLogindManager = u"org.freedesktop.login1.Manager"_s;

// A dbus-daemon for the test alone, with the session bus's open policy: anyone may own any name.
class PrivateBus
{
public:
    bool start()
    {
        m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!m_daemon.waitForStarted(5000) ||
            !QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 5000))
            return false;
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        return !m_address.isEmpty();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace

// logind as far as the program uses it.
class StandInLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    struct Inhibitor
    {
        QString what, who, why, mode;
        int farEnd = -1; // reads end-of-file once every copy of the handed descriptor is closed
    };

    ~StandInLogind() override
    {
        for (const Inhibitor &inhibitor : m_inhibitors)
            ::close(inhibitor.farEnd);
    }

    bool start(const QString &address)
    {
        m_bus =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, u"stand-in logind"_s));
        return m_bus->isConnected() && m_bus->registerService(kLogindService) &&
               m_bus->registerObject(kLogindPath, this, QDBusConnection::ExportAllSlots);
    }

    void announceSleep(bool goingToSleep)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kLogindPath, kLogindManager, u"PrepareForSleep"_s);
        signal << goingToSleep;
        m_bus->send(signal);
    }

    const QList<Inhibitor> &inhibitors() const { return m_inhibitors; }
    // Inhibitors whose descriptor the program still holds open.
    int heldCount() const
    {
        int held = 0;
        for (const Inhibitor &inhibitor : m_inhibitors) {
            // Nothing to read and no hang-up: the program's copy is still open.
            pollfd far{inhibitor.farEnd, POLLIN, 0};
            if (::poll(&far, 1, 0) == 0)
                ++held;
        }
        return held;
    }

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return {};
        m_inhibitors.append({what, who, why, mode, ends[0]});
        // The reply carries its own copy: ours goes, so only the program's copy keeps the pipe open.
        QDBusUnixFileDescriptor handed(ends[1]);
        ::close(ends[1]);
        return handed;
    }

private:
    std::unique_ptr<QDBusConnection> m_bus;
    QList<Inhibitor> m_inhibitors;
};

// UPower as far as the program uses it: the OnBattery property and its changes.
class StandInUPower : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)

public:
    bool start(const QString &address)
    {
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, u"stand-in upower"_s));
        return m_bus->isConnected() && m_bus->registerService(u"org.freedesktop.UPower"_s) &&
               m_bus->registerObject(u"/org/freedesktop/UPower"_s, this, QDBusConnection::ExportAllProperties);
    }

    bool onBattery() const { return m_onBattery; }
    void setOnBattery(bool onBattery)
    {
        m_onBattery = onBattery;
        QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/UPower"_s,
                                                         u"org.freedesktop.DBus.Properties"_s,
                                                         u"PropertiesChanged"_s);
        signal << u"org.freedesktop.UPower"_s << QVariantMap{{u"OnBattery"_s, onBattery}} << QStringList();
        m_bus->send(signal);
    }

private:
    std::unique_ptr<QDBusConnection> m_bus;
    bool m_onBattery = false;
};

class TestSleepAndWake : public QObject
{
    Q_OBJECT

private:
    PrivateBus m_systemBus;
    StandInLogind m_logind;
    StandInUPower m_upower;
    std::unique_ptr<SandboxBackend> m_sandbox;
    PortalWindow m_portal;

    SelvaneShell *shell() const { return qobject_cast<SelvaneShell *>(m_portal.app->currentScreen()); }
    SelvaneRealtimeService *realtime() const { return m_portal.app->realtime(); }

    bool realtimeConnected() const
    {
        return realtime()->connection().state == SelvaneRealtimeConnection::State::Connected;
    }

    void startSignedIn()
    {
        m_sandbox = std::make_unique<SandboxBackend>();
        QVERIFY2(m_sandbox->start(0), qPrintable(m_sandbox->errorString()));
        QVERIFY(m_portal.start(m_sandbox->url()));
        QVERIFY(m_portal.signIn());
        QTRY_VERIFY_WITH_TIMEOUT(realtimeConnected(), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY2(m_systemBus.start(), "dbus-daemon could not be started: install dbus");
        // Before anything in the process reaches the system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_systemBus.address().toUtf8());
        QVERIFY(m_logind.start(m_systemBus.address()));
        QVERIFY(m_upower.start(m_systemBus.address()));
    }

    void init() { QFile::remove(KeepAwakeSetting::defaultSettingsPath()); }

    void cleanup()
    {
        if (m_portal.window && !m_portal.window->isQuitting())
            QVERIFY(m_portal.quit());
        m_portal.end();
        m_sandbox.reset();
    }

    // Held from sign-in, on logind's terms; let go at sign-out or when the program quits.
    void theComputerIsKeptAwakeWhileSignedIn_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("sign-out") << false;
        QTest::newRow("quit") << true;
    }

    void theComputerIsKeptAwakeWhileSignedIn()
    {
        QFETCH(bool, quit);
        const qsizetype before = m_logind.inhibitors().size();
        m_sandbox = std::make_unique<SandboxBackend>();
        QVERIFY2(m_sandbox->start(0), qPrintable(m_sandbox->errorString()));
        QVERIFY(m_portal.start(m_sandbox->url()));
        QVERIFY(m_portal.signIn());
        QTRY_COMPARE(m_logind.heldCount(), 1);
        QCOMPARE(m_logind.inhibitors().size(), before + 1);
        const StandInLogind::Inhibitor &taken = m_logind.inhibitors().last();
        QCOMPARE(taken.what, u"idle"_s);
        QCOMPARE(taken.mode, u"block"_s);
        QCOMPARE(taken.who, u"Selvane"_s);
        QTRY_COMPARE(m_portal.window->keepAwakeState().status, SelvaneKeepAwakeState::Status::Held);

        if (quit)
            QVERIFY(m_portal.quit());
        else
            m_portal.app->logout();
        QTRY_COMPARE(m_logind.heldCount(), 0);
    }

    // Turned off on the profile page: the descriptor closes at once, and the next sign-in takes none.
    void switchedOffItTakesNone()
    {
        startSignedIn();
        QTRY_COMPARE(m_logind.heldCount(), 1);
        shell()->selectPage(PortalState::Page::Profile);
        KeepAwakeCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = shell()->findChild<KeepAwakeCard *>()) && card->isVisible(), 10000);
        QVERIFY(card->toggle()->isChecked());
        card->toggle()->click();
        QTRY_COMPARE(m_logind.heldCount(), 0);
        QVERIFY(!card->toggle()->isChecked());

        const qsizetype taken = m_logind.inhibitors().size();
        m_portal.app->logout();
        QTRY_COMPARE(m_portal.app->screen(), SelvaneApp::Screen::SignIn);
        QVERIFY(m_portal.signIn());
        QTRY_VERIFY_WITH_TIMEOUT(realtimeConnected(), 20000);
        QTest::qWait(300);
        QCOMPARE(m_logind.inhibitors().size(), taken);
    }

    // On battery with the default "Sur secteur uniquement", the inhibitor goes and comes back once plugged
    // in; with "Toujours" it stays on battery too.
    void onBatteryTheComputerMaySleepUnlessAlways()
    {
        startSignedIn();
        QTRY_COMPARE(m_logind.heldCount(), 1);
        m_upower.setOnBattery(true);
        QTRY_COMPARE(m_logind.heldCount(), 0);
        QVERIFY(m_portal.app->keepAwake().isReleasedOnBattery());
        m_upower.setOnBattery(false);
        QTRY_COMPARE(m_logind.heldCount(), 1);

        m_portal.app->keepAwake().setMode(KeepAwakeSetting::Mode::Always);
        m_upower.setOnBattery(true);
        QTRY_VERIFY(m_portal.window->machineEvents().isOnBattery());
        QCOMPARE(m_logind.heldCount(), 1);
        m_upower.setOnBattery(false);
        QTRY_VERIFY(!m_portal.window->machineEvents().isOnBattery());
    }

    // Woken from sleep on a dead path: a new handshake within 2 s, and an order placed at the wake, whose
    // notification the dead path swallows, still opens its alert within 3 s.
    void aWakeOpensTheRealtimeConnectionAgain()
    {
        startSignedIn();
        const SocketIoClient *beforeSleep = realtime()->socket();
        m_logind.announceSleep(true);
        QCOMPARE(m_sandbox->post(u"realtime/freeze"_s)["frozen"].get<int>(), 1);

        QElapsedTimer sinceWake;
        m_logind.announceSleep(false);
        sinceWake.start();
        const qint64 deliveryId = m_sandbox->createOrder()["delivery_id"].get<qint64>();
        QTRY_VERIFY_WITH_TIMEOUT(realtime()->socket() != beforeSleep && realtimeConnected(), 2000);
        qInfo("New handshake %lld ms after the wake", sinceWake.elapsed());
        QTRY_VERIFY_WITH_TIMEOUT(shell()->orderDialog() && shell()->orderDialog()->order().id == deliveryId &&
                                     m_portal.player->isPlaying(),
                                 3000 - int(sinceWake.elapsed()));
        qInfo("Alert open %lld ms after the wake", sinceWake.elapsed());
    }
};

QTEST_MAIN(TestSleepAndWake)
#include "tst_sleep_and_wake.moc"
