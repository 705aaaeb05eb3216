/*
 * Logs in once against a local sandbox server, then builds a new shell window for each test row,
 * waits for its data, checks that the expected widgets are wholly visible and only then writes a
 * picture. The API client, session and alert made in initTestCase are shared by every row, while
 * the shell lasts for one row and is dropped in cleanup. Most rows pass through showShell and
 * save; the profile menu, a window of its own, is painted into the frame by its test.
 */
#include "harness/await_task.h"
#include "harness/widget_lookup.h"
#include "support/portal_frame.h"
#include "support/sandbox_backend.h"
#include "support/scripted_audio_player.h"
#include "support/test_paths.h"

#include "data/selvane_api.h"
#include "data/selvane_order_alert.h"
#include "pages/shell/connection_indicator.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/order_status_summary.h"
#include "pages/shell/profile_menu.h"
#include "pages/shell/profile_menu_button.h"
#include "pages/shell/profile_menu_entry.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/sidebar_item.h"
#include "pages/shell/top_bar.h"
#include "pages/ticket/kitchen_ticket_button.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_theme.h"
#include "widgets/overlay_dialog.h"
#include "widgets/page_header.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Renders the signed-in frame over the sandbox's demo data to PNG files, so a person can look at them.
class TestShellScreenshot : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the sandbox, declared first, outlives the client
    // that talks to it and the shell that uses both.
    SandboxBackend m_sandbox;
    std::unique_ptr<SelvaneApi> m_api;
    SelvaneSession m_session;
    std::unique_ptr<SelvaneOrderAlert> m_alert;
    const SelvaneWindowController m_windowController;
    // Built from the API client and a raw pointer to the alert, so it has to go before either of
    // them does.
    std::unique_ptr<SelvaneShell> m_shell;

    // Returns false if the window isn't exposed or its data is still loading at the timeout;
    // settled() runs only after a successful exposure. Callers wrap it in QVERIFY so that no
    // half-loaded frame is saved.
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
        // The wait keeps the event loop running, so replies can arrive meanwhile. It ends once all
        // four results have stopped loading, or fails after 20 seconds; whether a load succeeded
        // isn't looked at.
        return QTest::qWaitFor(
            [this] {
                return !m_shell->state()->dashboardResult().isLoading() &&
                       !m_shell->state()->ordersResult().isLoading() &&
                       !m_shell->state()->financesResult().isLoading() &&
                       !m_shell->state()->establishmentsResult().isLoading();
            },
            20000);
    }

    // What a person looks for in any picture of the frame: the sidebar and each of its entries, the top
    // bar with the connection's state and the merchant's button, the page and its header.
    QList<const QWidget *> frameParts() const
    {
        TopBar *bar = m_shell->topBar();
        QWidget *page = m_shell->currentPage();
        QList<const QWidget *> parts{m_shell->sidebar(), bar, bar->connectionIndicator(),
                                     bar->profileButton(), page};
        // A missing page or header enters the list as a null pointer instead of being left out, so
        // the list passed to the check still has a place for it.
        parts << (page ? page->findChild<PageHeader *>() : nullptr);
        for (const SidebarItem *item : m_shell->sidebar()->items())
            parts << item;
        return parts;
    }

    // Lets animations and fades end, then saves what the window shows, once the frame's parts and `also`
    // are each shown whole in it.
    void save(const QString &name, const QList<const QWidget *> &also = {})
    {
        QTest::qWait(450);
        expectShownWhole(m_shell.get(), name, frameParts() + also);
        // A failed check inside the helper can't return from this function, so the flag is tested
        // here to avoid writing a picture of a broken frame.
        if (QTest::currentTestFailed())
            return;
        const QString path = testOutputPath(name + u".png"_s);
        QVERIFY(m_shell->grab().save(path));
        qInfo("%s", qPrintable(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        QVERIFY2(m_sandbox.start(0), qPrintable(m_sandbox.errorString()));
        // The address is read only after the sandbox has started.
        m_api = std::make_unique<SelvaneApi>(m_sandbox.url());
        m_session = awaitTask(m_api->login(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        m_alert = std::make_unique<SelvaneOrderAlert>(scriptedAlertAudio());
    }

    void cleanup()
    {
        // Runs after failed rows too, so tests may return early and leave the shell open. The
        // short wait lets pending events and deferred deletions finish before the next window is
        // built.
        m_shell.reset();
        QTest::qWait(50);
    }

    void cleanupTestCase() { m_alert.reset(); }

    void pages_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<PortalState::Page>("page");
        // File name without its extension, which save() adds: the narrow orders row writes
        // shell_orders_900x700.png.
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
        save(name);
    }

    void profileMenu()
    {
        QVERIFY(showShell({1280, 720}));
        m_shell->topBar()->openProfileMenu();
        ProfileMenu *menu = m_shell->topBar()->profileMenu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::qWait(200);
        // Carries its extension, unlike the names given to save(), because this test writes the
        // file itself.
        const QString name = u"shell_profile_menu_1280x720.png"_s;
        expectShownWhole(m_shell.get(), name,
                         frameParts() + QList<const QWidget *>{menu->profileEntry(), menu->logoutEntry()});
        if (QTest::currentTestFailed())
            return;
        // The popup is a window of its own: paint it over the frame where it stands.
        QPixmap frame = m_shell->grab();
        QPainter painter(&frame);
        // Both positions are global, so their difference is the menu's place inside the frame: a
        // shell at (100, 50) and a menu at (1100, 110) give (1000, 60).
        painter.drawPixmap(menu->pos() - m_shell->mapToGlobal(QPoint()), menu->grab());
        // Painting has to end before the pixmap is saved, as the painter is still in scope.
        painter.end();
        QVERIFY(frame.save(testOutputPath(name)));
        menu->close();
    }

    void alert_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("900x700") << QSize(900, 700);
        QTest::newRow("800x560") << QSize(800, 560);
    }

    void alert()
    {
        QFETCH(QSize, size);
        // Resetting before the shell is built makes each size start from the same data, not from
        // what an earlier row left behind.
        QVERIFY(m_sandbox.reset(1).is_object());
        QVERIFY(showShell(size));
        // The pointer is tested before visibility because the dialog may not exist yet while this
        // polls.
        QTRY_VERIFY_WITH_TIMEOUT(m_shell->orderDialog() && m_shell->orderDialog()->isVisible(), 10000);
        // The dialog, its title, the choice it asks for and its actions, whatever the window's size; the
        // guidance too where the window leaves the body room for it (below, it scrolls).
        const OrderDetailsDialog *dialog = m_shell->orderDialog();
        // The label and two of the buttons are found by their French wording, so a change of text
        // in the dialog must be made here as well.
        QList<const QWidget *> parts{OverlayDialog::of(dialog)->frame(),
                                     findByText<QLabel>(dialog, u"Nouvelle commande à valider"_s),
                                     dialog->findChild<QComboBox *>(),
                                     findByText<QPushButton>(dialog, u"Valider la commande"_s),
                                     dialog->ticketButton(), findByText<QPushButton>(dialog, u"Fermer"_s)};
        // True for 1280x720 and 900x700; at 800x560 the summary is left out of the check.
        if (size.height() >= 700)
            parts << dialog->statusSummary();
        save(u"shell_alert_%1x%2"_s.arg(size.width()).arg(size.height()), parts);
    }
};

QTEST_MAIN(TestShellScreenshot)
#include "tst_shell_screenshot.moc"
