#include "harness/await_task.h"
#include "support/sandbox_backend.h"

#include "data/selvane_api.h"
#include "pages/finances/finance_details_dialog.h"
#include "pages/finances/finance_list_panel.h"
#include "pages/finances/finance_row.h"
#include "pages/finances/finance_section_header.h"
#include "pages/finances/finances_page.h"
#include "pages/shell/selvane_shell.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_theme.h"
#include "widgets/async_page.h"
#include "widgets/overlay_dialog.h"
#include "widgets/page_scroll.h"
#include "widgets/pagers.h"
#include "widgets/pagination_buttons.h"
#include "widgets/state_message_panel.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The sandbox's staff account: signs in as a client but may not see the finances.
const QString kStaffPhone = u"+221 76 300 00 03"_s;
const QString kStaffPassword = u"mafe"_s;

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
    SandboxBackend m_sandbox;
    std::unique_ptr<SelvaneApi> m_api;
    const SelvaneWindowController m_windowController;
    std::unique_ptr<SelvaneShell> m_shell;

    bool showFinances(const QString &phone, const QString &password)
    {
        const SelvaneSession session = awaitTask(m_api->login(phone, password));
        m_shell = std::make_unique<SelvaneShell>(*m_api, session, nullptr, nullptr, m_windowController);
        m_shell->resize(1280, 720);
        m_shell->show();
        if (!QTest::qWaitForWindowExposed(m_shell.get()))
            return false;
        m_shell->selectPage(PortalState::Page::Finances);
        return financesLoaded();
    }

    // The finances request answered and its outcome on screen.
    bool financesLoaded()
    {
        return QTest::qWaitFor(
            [this] {
                auto *page = qobject_cast<AsyncPage *>(m_shell->currentPage());
                return page && !m_shell->state()->financesResult().isLoading() &&
                       page->currentView()->isVisible() && !page->currentView()->inherits("LoadingState");
            },
            20000);
    }

    FinancesPage *financesPage() const
    {
        QWidget *page = m_shell->currentPage();
        return page ? page->findChild<FinancesPage *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        QVERIFY2(m_sandbox.start(0), qPrintable(m_sandbox.errorString()));
        m_api = std::make_unique<SelvaneApi>(m_sandbox.url());
    }

    void cleanup()
    {
        m_shell.reset();
        QTest::qWait(50);
    }

    // List page 2 of the movements, a movement opened and closed: the same page, list page and scroll
    // position. A reload starts the lists again at page 1.
    void aDialogLeavesThePageAsItWas()
    {
        QVERIFY(showFinances(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        QPointer<FinancesPage> page = financesPage();
        QVERIFY(page);
        FinanceListPanel *movements = page->movementsPanel();
        QVERIFY2(movements->pageCount() >= 2, qPrintable(QString::number(movements->itemCount())));
        QCOMPARE(movements->header()->accessibleName(), u"Derniers mouvements"_s);

        QTest::mouseClick(movements->pager()->nextArrow(), Qt::LeftButton);
        QCOMPARE(movements->currentPage(), 2);
        QCOMPARE(movements->pager()->text(), u"Page 2 sur %1"_s.arg(movements->pageCount()));
        const qint64 firstOnPage2 = qobject_cast<MovementRow *>(movements->rows().first())->movement().id;

        auto *scroll = m_shell->currentPage()->findChild<PageScroll *>();
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();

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
        QTRY_VERIFY(!openDialog());
        QVERIFY(page);
        QCOMPARE(financesPage(), page.data());
        QCOMPARE(movements->currentPage(), 2);
        QCOMPARE(qobject_cast<MovementRow *>(movements->rows().first())->movement().id, firstOnPage2);
        QCOMPARE(bar->value(), scrolled);

        // Realtime rebuilds of the shell that leave the record in place keep the page.
        m_shell->selectPage(PortalState::Page::Finances);
        QCOMPARE(financesPage(), page.data());
        QCOMPARE(movements->currentPage(), 2);

        m_shell->refreshCurrentPage();
        QVERIFY(financesLoaded());
        QVERIFY(financesPage());
        QVERIFY(financesPage() != page.data());
        QCOMPARE(financesPage()->movementsPanel()->currentPage(), 1);
    }

    // A detail dialog still open when the shell goes (sign-out) goes with it.
    void anOpenDialogGoesWithTheShell()
    {
        QVERIFY(showFinances(SandboxBackend::kOwnerPhone, SandboxBackend::kOwnerPassword));
        QTest::mouseClick(financesPage()->movementsPanel()->rows().first(), Qt::LeftButton);
        QVERIFY(openDialog());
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
        QVERIFY(page->findChildren<FinanceRow *>().isEmpty());
        QVERIFY(!page->findChild<FinanceListPanel *>());
    }
};

QTEST_MAIN(TestFinancesShell)
#include "tst_finances_shell.moc"
