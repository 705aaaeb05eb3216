#include "harness/await_task.h"
#include "support/sandbox_backend.h"
#include "support/scripted_audio_player.h"
#include "support/test_paths.h"

#include "data/selvane_api.h"
#include "data/selvane_order_alert.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "platform/selvane_window_controller.h"
#include "pages/shell/top_bar.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Renders the signed-in frame over the sandbox's demo data to PNG files, so a person can look at them.
class TestShellScreenshot : public QObject
{
    Q_OBJECT

private:
    SandboxBackend m_sandbox;
    std::unique_ptr<SelvaneApi> m_api;
    SelvaneSession m_session;
    std::unique_ptr<SelvaneOrderAlert> m_alert;
    const SelvaneWindowController m_windowController;
    std::unique_ptr<SelvaneShell> m_shell;

    bool showShell(QSize size)
    {
        m_shell =
            std::make_unique<SelvaneShell>(*m_api, m_session, nullptr, m_alert.get(), m_windowController);
        m_shell->resize(size);
        m_shell->show();
        return QTest::qWaitForWindowExposed(m_shell.get()) && settled();
    }

    bool settled()
    {
        return QTest::qWaitFor(
            [this] {
                return !m_shell->state()->dashboardResult().isLoading() &&
                       !m_shell->state()->ordersResult().isLoading() &&
                       !m_shell->state()->financesResult().isLoading() &&
                       !m_shell->state()->establishmentsResult().isLoading();
            },
            20000);
    }

    // Lets animations and fades end, then saves what the window shows.
    void save(QWidget *window, const QString &name)
    {
        QTest::qWait(450);
        const QString path = testOutputPath(name + u".png"_s);
        QVERIFY(window->grab().save(path));
        qInfo("%s", qPrintable(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        QVERIFY2(m_sandbox.start(0), qPrintable(m_sandbox.errorString()));
        m_api = std::make_unique<SelvaneApi>(m_sandbox.url());
        m_session = awaitTask(m_api->login(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        m_alert = std::make_unique<SelvaneOrderAlert>(std::make_unique<ScriptedAudioPlayer>());
    }

    void cleanup()
    {
        m_shell.reset();
        QTest::qWait(50);
    }

    void cleanupTestCase() { m_alert.reset(); }

    void pages_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<PortalState::Page>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("dashboard") << QSize(1280, 720) << PortalState::Page::Dashboard
                                   << u"shell_dashboard_1280x720"_s;
        QTest::newRow("orders") << QSize(1280, 720) << PortalState::Page::Orders
                                << u"shell_orders_1280x720"_s;
        QTest::newRow("orders, narrow")
            << QSize(900, 700) << PortalState::Page::Orders << u"shell_orders_900x700"_s;
        QTest::newRow("finances") << QSize(1280, 720) << PortalState::Page::Finances
                                  << u"shell_finances_1280x720"_s;
        QTest::newRow("profile, compact")
            << QSize(800, 700) << PortalState::Page::Profile << u"shell_profile_800x700"_s;
    }

    void pages()
    {
        QFETCH(QSize, size);
        QFETCH(PortalState::Page, page);
        QFETCH(QString, name);
        QVERIFY(showShell(size));
        m_shell->selectPage(page);
        save(m_shell.get(), name);
    }

    void profileMenu()
    {
        QVERIFY(showShell({1280, 720}));
        m_shell->topBar()->openProfileMenu();
        ProfileMenu *menu = m_shell->topBar()->profileMenu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::qWait(200);
        // The popup is a window of its own: paint it over the frame where it stands.
        QPixmap frame = m_shell->grab();
        QPainter painter(&frame);
        painter.drawPixmap(menu->pos() - m_shell->mapToGlobal(QPoint()), menu->grab());
        painter.end();
        QVERIFY(frame.save(testOutputPath(u"shell_profile_menu_1280x720.png"_s)));
        menu->close();
    }

    void alert_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("900x700") << QSize(900, 700);
    }

    void alert()
    {
        QFETCH(QSize, size);
        QVERIFY(m_sandbox.reset(1).is_object());
        QVERIFY(showShell(size));
        QTRY_VERIFY_WITH_TIMEOUT(m_shell->orderDialog() && m_shell->orderDialog()->isVisible(), 10000);
        save(m_shell.get(), u"shell_alert_%1x%2"_s.arg(size.width()).arg(size.height()));
    }
};

QTEST_MAIN(TestShellScreenshot)
#include "tst_shell_screenshot.moc"
