/*
 * Drives the real shell against a locally started sandbox backend and checks CSV exports, detail
 * dialogs, page state and missing permission. The backend and API client are started once and
 * shared by the tests, while each test signs in and builds its own shell through showFinances(),
 * which cleanup() destroys afterwards. Loading is asynchronous, so a test has to wait for
 * financesLoaded() after a reload before it looks up the page again. Widgets found before a reload
 * belong to the replaced page.
 */
#include "harness/await_task.h"
#include "support/sandbox_backend.h"

#include "data/selvane_api.h"
#include "pages/finances/finance_details_dialog.h"
#include "pages/finances/finance_list_panel.h"
#include "pages/finances/finance_row.h"
#include "pages/finances/finance_section_header.h"
#include "pages/finances/finances_csv.h"
#include "pages/finances/finances_page.h"
#include "pages/orders/orders_page.h"
#include "pages/shell/csv_exports.h"
#include "pages/shell/selvane_shell.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_theme.h"
#include "widgets/async_page.h"
#include "widgets/overlay_dialog.h"
#include "widgets/page_scroll.h"
#include "widgets/pagers.h"
#include "widgets/pagination_buttons.h"
#include "widgets/action_button.h"
#include "widgets/snackbar_host.h"
#include "widgets/state_message_panel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The sandbox's staff account: signs in as a client but may not see the finances.
const QString kStaffPhone = u"+221 76 300 00 03"_s;
const QString kStaffPassword = u"mafe"_s;

// Searches every widget of the application, so a dialog is found whatever its parent is. Null
// means none is open; a closed dialog whose widget still exists is skipped.
OverlayDialog *openDialog()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<OverlayDialog *>(widget);
        if (dialog && !dialog->isClosed() && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// The finances page inside the real shell, over the sandbox backend's demo data.
class TestFinancesShell : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order: the shell goes before the window controller and the
    // API client it was built from, and the sandbox goes last.
    SandboxBackend m_sandbox;
    std::unique_ptr<SelvaneApi> m_api;
    const SelvaneWindowController m_windowController;
    std::unique_ptr<SelvaneShell> m_shell;

    // Signs in, builds a fresh shell and returns true once the finances outcome is shown. False
    // means the window was not exposed or the load ran out of time, so callers wrap it in QVERIFY.
    bool showFinances(const QString &phone, const QString &password)
    {
        const SelvaneSession session = awaitTask(m_api->login(phone, password));
        m_shell = std::make_unique<SelvaneShell>(*m_api, session, nullptr, nullptr, m_windowController);
        m_shell->resize(1280, 720);
        m_shell->show();
        if (!QTest::qWaitForWindowExposed(m_shell.get()))
            return false;
        // Selected only after the window is exposed, because financesLoaded() requires the current
        // view to be visible.
        m_shell->selectPage(PortalState::Page::Finances);
        return financesLoaded();
    }

    // The finances request answered and its outcome on screen.
    bool financesLoaded()
    {
        return QTest::qWaitFor(
            [this] {
                // Looked up again at each poll, since a reload can replace the page during the
                // wait. The result alone is not enough: the loading view must also have given way
                // to another one, which may equally be the permission state.
                auto *page = qobject_cast<AsyncPage *>(m_shell->currentPage());
                return page && !m_shell->state()->financesResult().isLoading() &&
                       page->currentView()->isVisible() && !page->currentView()->inherits("LoadingState");
            },
            20000);
    }

    // Null when the current page holds no finances content, as for an account that may not see it.
    FinancesPage *financesPage() const
    {
        QWidget *page = m_shell->currentPage();
        return page ? page->findChild<FinancesPage *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        // The sandbox must be running before the client is built from its URL. A failure here
        // makes Qt Test skip all the tests.
        QVERIFY2(m_sandbox.start(0), qPrintable(m_sandbox.errorString()));
        m_api = std::make_unique<SelvaneApi>(m_sandbox.url());
    }

    // Runs after each test, failed ones included, so no shell or dialog leaks into the next
    // openDialog() search. The short wait lets the event loop handle what the destruction left
    // pending.
    void cleanup()
    {
        m_shell.reset();
        QTest::qWait(50);
    }

    // "Exporter (CSV)" asks where to write; a reload replaces the page while the dialog is open, and the
    // export is still written, with the record the merchant saw.
    void theFinancesExportOutlivesAReload()
    {
        QVERIFY(showFinances(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A QPointer becomes null when its widget is deleted, which is how the test later proves
        // the reload replaced this page.
        QPointer<FinancesPage> page = financesPage();
        QVERIFY(page);
        // Copied before the reload, so the written file is compared with the record on screen at
        // the click.
        const SelvaneFinances shown = m_shell->state()->financesResult().value();
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        QPointer<QFileDialog> dialog = m_shell->exports()->dialog();
        QVERIFY(dialog);
        m_shell->refreshCurrentPage();
        QVERIFY(financesLoaded());
        QVERIFY(!page); // the page the merchant clicked is gone
        QVERIFY(dialog);

        // The spy must exist before the answer is given: the count is checked right after the
        // emit, without waiting.
        QSignalSpy finished(m_shell->exports(), &CsvExports::finished);
        // The merchant's answer (the dialog's own typing and accepting is tried on the page alone).
        const QString path = folder.filePath(u"finances.csv"_s);
        Q_EMIT dialog->fileSelected(path);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toString(), path);
        QCOMPARE(finished.first().at(1).toBool(), true);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), financesCsv(shown));
    }

    // The orders page's export: every order of the filter and search, asked 100 at a time, each once.
    void theOrdersExportTakesEveryPageOfTheFilter()
    {
        QVERIFY(showFinances(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        m_shell->selectPage(PortalState::Page::Orders);
        QTRY_VERIFY_WITH_TIMEOUT(!m_shell->state()->ordersResult().isLoading(), 20000);
        const qint64 matching = m_shell->state()->ordersResult().value().totalCount;
        // With one request's worth of orders or fewer, the export would never need a second page
        // and the test would prove nothing.
        QVERIFY2(matching > CsvExports::kOrdersPerRequest, qPrintable(QString::number(matching)));
        auto *ordersPage = qobject_cast<OrdersPage *>(m_shell->currentPage());
        QVERIFY(ordersPage);
        QCOMPARE(ordersPage->header()->exportButton()->text(), u"Exporter (CSV)"_s);

        // Drops the requests made while signing in and opening the list, so the record starts with
        // the export.
        QVERIFY(m_sandbox.clearRequests().is_object());
        QTemporaryDir folder;
        QTest::mouseClick(ordersPage->header()->exportButton(), Qt::LeftButton);
        QFileDialog *dialog = m_shell->exports()->dialog();
        QVERIFY(dialog);
        // Another filter chosen meanwhile does not change what was asked for.
        m_shell->setOrderStatus(u"cancelled"_s);
        QSignalSpy finished(m_shell->exports(), &CsvExports::finished);
        const QString path = folder.filePath(u"commandes.csv"_s);
        Q_EMIT dialog->fileSelected(path);
        // Unlike the finances export, this one has to fetch its pages first, so the signal is
        // awaited.
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().at(1).toBool(), true);

        const QStringList bodies = recordedFields(m_sandbox.requests(u"selvane_portal_orders"_s), "body");
        // Rounds up: 200 orders give 299 / 100 = 2 pages, 201 give 300 / 100 = 3.
        const qint64 pages = (matching + 99) / 100;
        QStringList expected;
        // The status stays "all" although "cancelled" was chosen before the file was. The list
        // comparison also fixes the order and rejects a page asked twice.
        for (qint64 page = 1; page <= pages; ++page)
            expected << u"{\"status\":\"all\",\"query\":\"\",\"page\":%1,\"size\":100}"_s.arg(page);
        // The filter change reloaded the list too: only the export's requests are compared.
        QStringList exportBodies;
        for (const QString &body : bodies)
            if (body.contains(u"\"size\":100"_s))
                exportBodies << body;
        QCOMPARE(exportBodies, expected);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        // The UTF-8 byte order mark comes first. The \xBF escape ends at the R only because R is
        // no hex digit; a header starting with A to F would be swallowed by it.
        QVERIFY(csv.startsWith("\xEF\xBB\xBFRéférence;Date;"));
        // One line end per order plus one for the header: 250 orders give 251.
        QCOMPARE(csv.count("\r\n"), matching + 1);
        QCOMPARE(SnackbarHost::of(m_shell.get())->message(),
                 u"%1 commandes exportées dans %2"_s.arg(matching).arg(QDir::toNativeSeparators(path)));
    }

    // List page 2 of the movements, a movement opened and closed: the same page, list page and scroll
    // position. A reload starts the lists again at page 1.
    void aDialogLeavesThePageAsItWas()
    {
        QVERIFY(showFinances(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        QPointer<FinancesPage> page = financesPage();
        QVERIFY(page);
        FinanceListPanel *movements = page->movementsPanel();
        // The next arrow needs a second list page to go to.
        QVERIFY2(movements->pageCount() >= 2, qPrintable(QString::number(movements->itemCount())));
        QCOMPARE(movements->header()->accessibleName(), u"Derniers mouvements"_s);

        QTest::mouseClick(movements->pager()->nextArrow(), Qt::LeftButton);
        QCOMPARE(movements->currentPage(), 2);
        QCOMPARE(movements->pager()->text(), u"Page 2 sur %1"_s.arg(movements->pageCount()));
        const qint64 firstOnPage2 = qobject_cast<MovementRow *>(movements->rows().first())->movement().id;

        auto *scroll = m_shell->currentPage()->findChild<PageScroll *>();
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        // Without room to scroll, the position would be 0 before and after, and comparing it would
        // show nothing.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();

        // The third row, so list page 2 must hold at least three movements.
        auto *row = qobject_cast<MovementRow *>(movements->rows().at(2));
        const SelvaneMovement movement = row->movement();
        QTest::mouseClick(row, Qt::LeftButton);
        OverlayDialog *dialog = openDialog();
        QVERIFY(dialog);
        auto *details = qobject_cast<FinanceDetailsDialog *>(dialog->content());
        QVERIFY(details);
        QCOMPARE(details->details(), movementDetails(movement));
        QCOMPARE(details->details().title, u"Détail du mouvement "_s + QString::number(movement.id));

        QTest::mouseClick(details->closeButton(), Qt::LeftButton);
        // Polled, as closing may take effect only after further events.
        QTRY_VERIFY(!openDialog());
        QVERIFY(page);
        QCOMPARE(financesPage(), page.data());
        QCOMPARE(movements->currentPage(), 2);
        QCOMPARE(qobject_cast<MovementRow *>(movements->rows().first())->movement().id, firstOnPage2);
        QCOMPARE(bar->value(), scrolled);

        // Realtime rebuilds of the shell that leave the record in place keep the page.
        m_shell->selectPage(PortalState::Page::Finances);
        // The same pointer shows that selecting the page again did not rebuild it.
        QCOMPARE(financesPage(), page.data());
        QCOMPARE(movements->currentPage(), 2);

        m_shell->refreshCurrentPage();
        QVERIFY(financesLoaded());
        QVERIFY(financesPage());
        QVERIFY(financesPage() != page.data());
        // Fetched through the new page, because the movements pointer belongs to the replaced one.
        QCOMPARE(financesPage()->movementsPanel()->currentPage(), 1);
    }

    // A detail dialog still open when the shell goes (sign-out) goes with it.
    void anOpenDialogGoesWithTheShell()
    {
        QVERIFY(showFinances(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        QTest::mouseClick(financesPage()->movementsPanel()->rows().first(), Qt::LeftButton);
        QVERIFY(openDialog());
        // Only dispose() is called here; the shell object itself lives on until cleanup(), so the
        // dialog has to go without the shell's destructor.
        m_shell->dispose();
        QTRY_VERIFY(!openDialog());
    }

    void anAccountWithoutFinancePermissionSeesOnlyThePermissionState()
    {
        QVERIFY(showFinances(kStaffPhone, kStaffPassword));
        auto *page = qobject_cast<AsyncPage *>(m_shell->currentPage());
        QVERIFY(page);
        QVERIFY(qobject_cast<PermissionState *>(page->currentView()));
        QVERIFY(!financesPage());
        // Searches the whole page rather than the current view, so finance rows left hidden behind
        // the permission state would fail too.
        QVERIFY(page->findChildren<FinanceRow *>().isEmpty());
        QVERIFY(!page->findChild<FinanceListPanel *>());
    }
};

// Creates the QApplication that initTestCase() styles. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFinancesShell)
#include "tst_finances_shell.moc"
