// The main window and its tray icon inside this process, under a private X server with a real
// notification area (trayer): closing hides the window while the portal stays connected and still
// rings, the icon brings the window back, and "Quitter" releases the application. Without a notification
// area, closing minimises the window instead.

#include "support/portal_window.h"
#include "support/x_session.h"

#include "host_tray.h"
#include "host_window.h"
#include "main/selvane_app.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "theme/app_theme.h"
#include "widgets/snackbar_host.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class WindowState { shown, minimised, hidden };

} // namespace

Q_DECLARE_METATYPE(WindowState)

class TestTraySession : public QObject
{
    Q_OBJECT

private:
    XSession::TrayHost m_tray;
    std::unique_ptr<SandboxBackend> m_sandbox;
    PortalWindow m_portal;
    // Shorthands for the portal's parts.
    std::unique_ptr<HostWindow> &m_window = m_portal.window;
    QPointer<SelvaneApp> &m_app = m_portal.app;
    QPointer<ScriptedAudioPlayer> &m_player = m_portal.player;

    // The real root against the sandbox (or against nothing), with a scripted audio output.
    void startWindow(const QString &serverUrl = u"http://127.0.0.1:9"_s)
    {
        QVERIFY(m_portal.start(serverUrl));
    }

    // The sandbox's owner signs in and the portal connects to the realtime server.
    void signIn()
    {
        QVERIFY(m_portal.signIn());
        QTRY_VERIFY_WITH_TIMEOUT(realtimeConnections() == 1, 20000);
    }

    bool iconDocked()
    {
        return QTest::qWaitFor([this] { return m_tray.icons(u"tst_tray_session"_s).size() == 1; }, 5000);
    }

    QPoint iconCentre() const { return m_tray.icons(u"tst_tray_session"_s).value(0).geometry.center(); }

    bool onScreen() const
    {
        return m_window->isVisible() && !(m_window->windowState() & Qt::WindowMinimized) &&
               XSession::isViewable(m_window->winId());
    }

    bool putInState(WindowState state)
    {
        switch (state) {
        case WindowState::shown:
            return true;
        case WindowState::minimised:
            m_window->showMinimized();
            return QTest::qWaitFor([this] { return m_window->isMinimized(); }, 5000);
        case WindowState::hidden:
            return XSession::sendClose(m_window->winId()) &&
                   QTest::qWaitFor([this] { return !XSession::isViewable(m_window->winId()); }, 5000) &&
                   !m_window->isVisible();
        }
        return false;
    }

    int realtimeConnections()
    {
        int connections = 0;
        const nlohmann::json state = m_sandbox->state();
        if (state.is_object()) {
            for (const auto &account : state["accounts"])
                connections += account.value("realtime_connections", 0);
        }
        return connections;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // The notification area runs for every case but the one about a desktop without it.
    void init()
    {
        if (qstrcmp(QTest::currentTestFunction(), "withoutANotificationAreaCloseMinimises") == 0)
            return;
        if (!m_tray.isRunning())
            QVERIFY(m_tray.start());
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }

    void cleanup()
    {
        m_window.reset();
        QTRY_VERIFY(!m_player);
        m_sandbox.reset();
    }

    // A desktop without a notification area: a hidden window could not be found again, so closing
    // minimises it and says once why; the portal still rings and comes forward. Once a notification area
    // appears, closing hides the window again.
    void withoutANotificationAreaCloseMinimises()
    {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        m_sandbox = std::make_unique<SandboxBackend>();
        QVERIFY2(m_sandbox->start(0), qPrintable(m_sandbox->errorString()));
        startWindow(m_sandbox->url());
        signIn();
        auto *shell = qobject_cast<SelvaneShell *>(m_app->currentScreen());
        QVERIFY(shell);
        QSignalSpy announced(SnackbarHost::of(shell), &SnackbarHost::announced);

        for (int close = 0; close < 2; ++close) {
            QVERIFY(XSession::sendClose(m_window->winId()));
            QTRY_VERIFY(m_window->isMinimized());
            QVERIFY(m_window->isVisible());
        }
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().first().toString(), HostWindow::kStillRunningMessage);
        QTest::qWait(500);
        QCOMPARE(realtimeConnections(), 1);
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Shell);

        m_sandbox->createOrder();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->isPlaying(), 20000);
        QTRY_VERIFY(onScreen());
        QTRY_VERIFY(shell->orderDialog() && shell->orderDialog()->isVisible());

        QVERIFY(m_tray.start());
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(iconDocked());
        QVERIFY(XSession::sendClose(m_window->winId()));
        QTRY_VERIFY(!m_window->isVisible());
        QTRY_VERIFY(!XSession::isViewable(m_window->winId()));
    }

    void closeHidesWhileANewOrderStillRingsAndComesForward()
    {
        m_sandbox = std::make_unique<SandboxBackend>();
        QVERIFY2(m_sandbox->start(0), qPrintable(m_sandbox->errorString()));
        startWindow(m_sandbox->url());
        QVERIFY(iconDocked());
        signIn();

        // The title bar's close: hidden, still running and still connected, the icon in place.
        QVERIFY(XSession::sendClose(m_window->winId()));
        QTRY_VERIFY(!m_window->isVisible());
        QVERIFY(!XSession::isViewable(m_window->winId()));
        QTest::qWait(500);
        QCOMPARE(realtimeConnections(), 1);
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        QCOMPARE(m_tray.icons(u"tst_tray_session"_s).size(), 1);
        QVERIFY(!m_player->isPlaying());

        const qint64 deliveryId = m_sandbox->createOrder()["delivery_id"].get<qint64>();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->isPlaying(), 20000);
        QTRY_VERIFY(onScreen());
        auto *shell = qobject_cast<SelvaneShell *>(m_app->currentScreen());
        QVERIFY(shell);
        QTRY_VERIFY(shell->orderDialog() && shell->orderDialog()->isVisible());
        QCOMPARE(shell->orderDialog()->order().id, deliveryId);
    }

    // The backend refuses the session while the window sits hidden: the merchant must not go on believing
    // orders ring. The window comes back with the sign-in page and its message, and the tray's tooltip says
    // why until the next sign-in.
    void aRefusedSessionBringsTheHiddenWindowBack()
    {
        m_sandbox = std::make_unique<SandboxBackend>();
        QVERIFY2(m_sandbox->start(0), qPrintable(m_sandbox->errorString()));
        startWindow(m_sandbox->url());
        QVERIFY(iconDocked());
        signIn();
        QVERIFY(putInState(WindowState::hidden));

        QVERIFY(m_sandbox->post(u"sessions/expire"_s).is_object());
        // A reload in the background, as after a realtime event.
        qobject_cast<SelvaneShell *>(m_app->currentScreen())->refreshCurrentPage();
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QTRY_VERIFY(onScreen());
        QCOMPARE(m_app->sessionEndedText(), SelvaneApp::kSessionRefusedMessage);
        QCOMPARE(m_window->tray()->icon().toolTip(),
                 HostTray::kToolTip + u" — "_s + SelvaneApp::kSessionExpiredNotice);

        QVERIFY(m_portal.signIn());
        QCOMPARE(m_window->tray()->icon().toolTip(), HostTray::kToolTip);
    }

    void theIconBringsTheWindowBack_data()
    {
        QTest::addColumn<WindowState>("state");
        QTest::addColumn<QString>("gesture");

        QTest::newRow("hidden, click") << WindowState::hidden << u"click"_s;
        QTest::newRow("hidden, double click") << WindowState::hidden << u"double click"_s;
        QTest::newRow("hidden, Ouvrir Selvane") << WindowState::hidden << u"menu"_s;
        QTest::newRow("minimised, click") << WindowState::minimised << u"click"_s;
        QTest::newRow("minimised, Ouvrir Selvane") << WindowState::minimised << u"menu"_s;
        QTest::newRow("shown, click") << WindowState::shown << u"click"_s;
    }
    void theIconBringsTheWindowBack()
    {
        QFETCH(WindowState, state);
        QFETCH(QString, gesture);
        startWindow();
        QVERIFY(iconDocked());
        QCOMPARE(m_window->tray()->icon().toolTip(), u"Selvane Quenordis"_s);
        QVERIFY(putInState(state));

        if (gesture == u"menu") {
            QVERIFY(XSession::click(iconCentre(), 3));
            QTRY_VERIFY(m_window->tray()->menu().isVisible());
            QVERIFY(XSession::keys({u"Down"_s, u"Return"_s}));
        } else {
            QVERIFY(XSession::click(iconCentre(), 1, gesture == u"click" ? 1 : 2));
        }
        QTRY_VERIFY(onScreen());
        QVERIFY(m_window->isActiveWindow() || QTest::qWaitForWindowActive(m_window.get()));
        QVERIFY(!m_window->isQuitting());
    }

    void quitReleasesTheApplication_data()
    {
        QTest::addColumn<WindowState>("state");
        QTest::newRow("shown") << WindowState::shown;
        QTest::newRow("minimised") << WindowState::minimised;
        QTest::newRow("hidden") << WindowState::hidden;
    }
    void quitReleasesTheApplication()
    {
        QFETCH(WindowState, state);
        startWindow();
        QVERIFY(iconDocked());
        QVERIFY(putInState(state));
        QSignalSpy finished(m_window.get(), &HostWindow::quitFinished);

        QVERIFY(XSession::click(iconCentre(), 3));
        QTRY_VERIFY(m_window->tray()->menu().isVisible());
        const QList<QAction *> entries = m_window->tray()->menu().actions();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0]->text(), u"Ouvrir Selvane"_s);
        QCOMPARE(entries[1]->text(), u"Ouvrir le dossier des journaux"_s);
        QVERIFY(entries[2]->isSeparator());
        QCOMPARE(entries[3]->text(), u"Quitter"_s);
        QVERIFY(XSession::keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s}));

        QVERIFY(finished.wait(10000));
        QVERIFY(m_window->isQuitting());
        QVERIFY(!m_window->isVisible());
        // The application has let go of everything, the alert's player last, and the icon is gone.
        QVERIFY(!m_app);
        QVERIFY(!m_player);
        QVERIFY(!m_window->centralWidget());
        QTRY_VERIFY(m_tray.icons(u"tst_tray_session"_s).isEmpty());
        // Nothing brings a quitting window back.
        m_window->restoreAndActivate();
        QVERIFY(!m_window->isVisible());
    }
};

int main(int argc, char **argv)
{
    if (!XSession::inside())
        return XSession::runInside(argc, argv);
    QApplication application(argc, argv);
    TestTraySession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray_session.moc"
